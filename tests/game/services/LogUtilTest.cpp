#include "game/services/LogUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/WallClock.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // 2024-05-01 13:45:07 UTC
        eng::WallClock::Set(1714571107000LL);
        dir = FreshTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Nexo::LogUtil::SetFolderForTest(dir);
        eng::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Nexo::LogUtil::Flush();
        Nexo::LogUtil::EnableLogWriter(false);
        Nexo::LogUtil::ExitThread();
        eng::Log::SetStderrEnabled(true);
        eng::WallClock::UseSystemClock();
    }
    std::string dir;
};

TEST_F(LogUtilTest, LineHasDateTimeLetterTagAndMessage) {
    EXPECT_EQ(Nexo::LogUtil::FormatLine(eng::WallClock::NowMs(), 'E', "Ads", "text of the message"),
              "2024-05-01 13:45:07 E/Ads: text of the message");
    EXPECT_EQ(Nexo::LogUtil::FormatLine(1714521600000LL + 5000, 'I', "T", ""), "2024-05-01 00:00:05 I/T: ");
    EXPECT_EQ(Nexo::LogUtil::CurrentFileName(), "2024-05-01-vexa.log");
}

TEST_F(LogUtilTest, WritesDailyFileFromLoggerAndEngineLogOnlyWhenEnabled) {
    Nexo::LogUtil::Install();
    Nexo::LogUtil::LogInfo("Tag", "before enabling");
    ::testing::internal::CaptureStdout();
    Nexo::LogUtil::EnableLogWriter(true);
    Nexo::LogUtil::LogWarn("Ads", "first");
    eng::Log::Error("Engine", "from the engine");
    Nexo::LogUtil::LogError("Ads", "third");
    Nexo::LogUtil::Flush();
    std::fflush(stdout);
    // Standard output belongs to the headless runner's dumps; the writer prints nothing there.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(ReadAll(dir + "/2024-05-01-vexa.log"),
              "2024-05-01 13:45:07 W/Ads: first\n"
              "2024-05-01 13:45:07 E/Engine: from the engine\n"
              "2024-05-01 13:45:07 E/Ads: third\n");
}

TEST_F(LogUtilTest, FileAboveMaxSizeIsCopiedToFirstFreeBakAndStartsEmpty) {
    const std::string file = dir + "/2024-05-01-vexa.log";
    std::ofstream(file + ".1.BAK") << "older copy\n";
    Nexo::LogUtil::EnableLogWriter(true);

    const std::string chunk(10 * 1024, 'x');
    const int64_t limitBytes = Nexo::LogUtil::MAXSIZE * 1024;
    int64_t written = 0;
    int lines = 0;
    while (written <= limitBytes + 1024) {
        Nexo::LogUtil::LogInfo("Big", chunk);
        written += static_cast<int64_t>(chunk.size()) + 28;
        ++lines;
    }
    Nexo::LogUtil::LogInfo("Big", "after the copy");
    Nexo::LogUtil::Flush();

    ASSERT_TRUE(fs::exists(file + ".2.BAK"));
    EXPECT_EQ(ReadAll(file + ".1.BAK"), "older copy\n");
    EXPECT_GT(static_cast<int64_t>(fs::file_size(file + ".2.BAK")), limitBytes);
    EXPECT_FALSE(fs::exists(file + ".3.BAK"));
    const std::string rest = ReadAll(file);
    EXPECT_LT(rest.size(), 3 * chunk.size());
    EXPECT_NE(rest.find("I/Big: after the copy\n"), std::string::npos);
}

TEST_F(LogUtilTest, AutoResetEventRemembersASetWithNobodyWaiting) {
    Nexo::AutoResetEvent ev;
    ev.Set();
    EXPECT_TRUE(ev.WaitFor(0));
    EXPECT_FALSE(ev.WaitFor(10));
}

}  // namespace
