#pragma once
// Points the data and config folders of a test process at its own temporary folders under the test
// output, so tests never read or write the player's real folders and parallel test processes never share
// files. Each test folder registers it once:
//     FINMERRY_TEST_DATA_DIRS("game-core");
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/base/DataDir.h"

namespace fmtest {

class TestDataDirs : public ::testing::Environment {
public:
    explicit TestDataDirs(std::string suite) : suite_(std::move(suite)) {}

    void SetUp() override {
        base_ = std::string(FINMERRY_TEST_OUTPUT) + "/" + suite_ + "/process-" + std::to_string(getpid());
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);  // left behind by an earlier process with the same id
        std::filesystem::create_directories(base_ + "/data");
        std::filesystem::create_directories(base_ + "/config");
        eng::SetDataDir(base_ + "/data");
        eng::SetConfigDir(base_ + "/config");
        eng::SetCacheDir(base_ + "/cache");
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

private:
    std::string suite_;
    std::string base_;
};

}  // namespace fmtest

#define FINMERRY_TEST_DATA_DIRS(suite)                                   \
    namespace {                                                          \
    [[maybe_unused]] ::testing::Environment* const g_testDataDirs =     \
        ::testing::AddGlobalTestEnvironment(new ::fmtest::TestDataDirs(suite)); \
    }
