// Every scene test process keeps its data and config folders under the test output (the usage records the
// game writes while it plays stay out of the user's own folders), and every test starts with the desktop
// test ad switched off: from the second start of a run the launch interstitial would otherwise cover the
// board. Tests of ads switch it on in their own set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/DataDir.h"
#include "game/core/GameProduct.h"
#include "game/services/Nexo.h"
#include "game/services/Settings.h"

namespace {

class SceneTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The game's own names: the runner tests share the executable's lock file.
        eng::Configure(GameEngineConfig());
        base_ = std::string(FINMERRY_TEST_OUTPUT) + "/scene/process-" + std::to_string(getpid());
        std::filesystem::create_directories(base_ + "/data");
        std::filesystem::create_directories(base_ + "/config");
        eng::SetDataDir(base_ + "/data");
        eng::SetConfigDir(base_ + "/config");
    }
    void TearDown() override {
        NEXO::Instance().Usage().CloseStore();
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

private:
    std::string base_;
};

class TestAdOff : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Settings::ResetToDefaults();
        Settings::Set(SettingsKey::TestAdAvailable, "false");
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SceneTestEnvironment);

[[maybe_unused]] const bool g_testAdOff = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestAdOff);
    return true;
}();

}  // namespace
