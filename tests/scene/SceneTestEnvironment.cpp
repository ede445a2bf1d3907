// Scene tests run under the game's own names (tests/support/TestEnvironment.cpp gives the process its own
// folders), close the usage store at the end, and start every test with the desktop test ad switched off:
// from the second start of a run the launch interstitial would otherwise cover the board. Tests of ads
// switch it on in their own set-up.
#include <gtest/gtest.h>

#include "game/core/GameProduct.h"
#include "game/services/Nexo.h"
#include "game/services/Settings.h"

namespace {

class SceneTestEnvironment : public ::testing::Environment {
public:
    // The game's own names: the runner tests share the executable's lock file.
    void SetUp() override { eng::Configure(GameIdentity()); }
    void TearDown() override { NEXO::Instance().Usage().CloseStore(); }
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
