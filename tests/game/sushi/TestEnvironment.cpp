// Every sushi test process keeps its data and config folders under the test output, one per process,
// so nothing touches the user's real folders and parallel test runs do not share files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/DataDir.h"

namespace {

class SushiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string base = std::string(FINMERRY_TEST_OUTPUT) + "/sushi/process-" + std::to_string(getpid());
        std::filesystem::create_directories(base + "/data");
        std::filesystem::create_directories(base + "/config");
        eng::SetDataDir(base + "/data");
        eng::SetConfigDir(base + "/config");
        base_ = base;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

private:
    std::string base_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SushiTestEnvironment);

}  // namespace
