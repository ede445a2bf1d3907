// Every test process keeps its data, config, cache and state folders to itself, under the test output and
// one set per process: tests never read or write the user's real folders, and test processes running in
// parallel never share files. Built into every test executable (cmake/FinmerryModule.cmake).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/DataDir.h"

namespace {

class TestDataDirs : public ::testing::Environment {
public:
    void SetUp() override {
        base_ = std::string(FINMERRY_TEST_OUTPUT) + "/" + FINMERRY_TEST_SUITE + "/process-" + std::to_string(getpid());
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);  // left behind by an earlier process with the same id
        std::filesystem::create_directories(base_ + "/data");
        std::filesystem::create_directories(base_ + "/config");
        eng::SetDataDir(base_ + "/data");
        eng::SetConfigDir(base_ + "/config");
        eng::SetCacheDir(base_ + "/cache");
        eng::SetStateDir(base_ + "/state");
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

private:
    std::string base_;
};

[[maybe_unused]] ::testing::Environment* const g_testDataDirs =
    ::testing::AddGlobalTestEnvironment(new TestDataDirs);

}  // namespace
