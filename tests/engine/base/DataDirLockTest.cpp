#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/base/DataDirLock.h"

namespace {

using eng::DataDirLock;

// One holder at a time, across processes; a holder killed with SIGKILL leaves the folder free.
TEST(DataDirLockTest, OneHolderAtATimeAndAKilledHolderLeavesNoStaleLock) {
    const std::string dir = std::string(FINMERRY_TEST_OUTPUT) + "/lock-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock lock;
        const char ok = lock.Acquire(dir) == DataDirLock::Result::Locked ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    DataDirLock second;
    EXPECT_EQ(second.Acquire(dir), DataDirLock::Result::Busy);
    EXPECT_FALSE(second.held());

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(second.Acquire(dir), DataDirLock::Result::Locked);
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + DataDirLock::FileName()));

    std::string why;
    DataDirLock nowhere;
    EXPECT_EQ(nowhere.Acquire(dir + "/no/such/folder", &why), DataDirLock::Result::Failed);
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
