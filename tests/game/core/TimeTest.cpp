#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/CountDownTimer.h"
#include "game/core/MTimeUtil.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"

namespace {

void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

// 2024-03-10 10:00:00 UTC
constexpr int64_t kTenAm = 1710064800000;
constexpr int64_t kHour = 3600000;

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetZone("UTC");
        eng::WallClock::Set(kTenAm);
        PersistenDataHelper::SetStore(&store);
        CountDownTimerManager::ResetForTests();
    }
    void TearDown() override {
        CountDownTimerManager::ResetForTests();
        PersistenDataHelper::SetStore(nullptr);
        eng::WallClock::UseSystemClock();
        SetZone("UTC");
    }
    eng::MemoryPrefStore store;
};

TEST_F(TimeTest, CountdownTexts) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {MTimeUtil::FormatTwoWithUnit(3725), "1h 2m"},
        {MTimeUtil::FormatTwoWithUnit(125), "2m 5s"},
        {MTimeUtil::FormatTwoWithUnit(3600), "1h 0m"},
        {MTimeUtil::FormatTwoWithUnit(0), "0m 0s"},
        {MTimeUtil::FormatTwoWithoutUnit(65), "1:05"},
        {MTimeUtil::FormatTwoWithoutUnit(3599), "59:59"},
        {MTimeUtil::FormatTwoWithoutUnit(3665), "1:01:05"},
        {MTimeUtil::FormatTime(3665), "01:01:05"},
        {MTimeUtil::FormatTime(5), "00:00:05"},
        {MTimeUtil::FormatTime(36000), "10:00:00"},
        {MTimeUtil::FormatTime(360000), "100:00:00"},
        {MTimeUtil::FormatTime(-3), "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(TimeTest, TimeStampsRoundHalvesToEven) {
    EXPECT_EQ(TimeUtils::GetTimeStamp(), kTenAm);
    eng::WallClock::Set(2500);
    EXPECT_EQ(TimeUtils::GetTimeStampInSeconds(), 2);
    eng::WallClock::Set(3500);
    EXPECT_EQ(TimeUtils::GetTimeStampInSeconds(), 4);
    eng::WallClock::Set(3501);
    EXPECT_EQ(TimeUtils::GetTimeStampInSeconds(), 4);
}

TEST_F(TimeTest, IntervalsToClockTimesUseLocalTime) {
    EXPECT_EQ(TimeUtils::GetTimeIntervalOfToday(9, 0, 0), -kHour);
    EXPECT_EQ(TimeUtils::GetTimeIntervalOfToday(10, 30, 15), 30 * 60000 + 15000);
    EXPECT_EQ(TimeUtils::GetTimeIntervalOfTomorrow(9, 0, 0), 23 * kHour);
    // At 18:00 in UTC+8 (10:00 UTC) tomorrow's 08:00 is 14 hours away.
    SetZone("CST-8");
    EXPECT_EQ(TimeUtils::GetTimeIntervalOfToday(18, 0, 0), 0);
    EXPECT_EQ(TimeUtils::GetTimeIntervalOfTomorrow(8, 0, 0), 14 * kHour);
}

TEST_F(TimeTest, TodayAndEarlierDays) {
    EXPECT_TRUE(TimeUtils::IsToday(kTenAm - 10 * kHour));               // 00:00 today
    EXPECT_FALSE(TimeUtils::IsYestodayOrLast(kTenAm - 9 * kHour));      // earlier today
    EXPECT_TRUE(TimeUtils::IsYestodayOrLast(kTenAm - 10 * kHour - 60000));  // yesterday 23:59
    EXPECT_FALSE(TimeUtils::IsToday(kTenAm - 10 * kHour - 60000));
    EXPECT_FALSE(TimeUtils::IsYestodayOrLast(kTenAm + 24 * kHour));     // tomorrow
    EXPECT_TRUE(TimeUtils::IsYestodayOrLast(kTenAm - 400 * 24 * kHour));
    // 10:00 UTC is 02:00 on the same day at UTC-8, so 01:00 UTC is the day before there.
    SetZone("PST8");
    EXPECT_TRUE(TimeUtils::IsYestodayOrLast(kTenAm - 9 * kHour));
    EXPECT_EQ(TimeUtils::DateText(kTenAm), "2024-03-10");
}

TEST_F(TimeTest, StoredTextKeepsSecondsAndRejectsNonsense) {
    EXPECT_EQ(TimeUtils::ToStoredText(kTenAm + 7999), "2024-03-10 10:00:07");
    EXPECT_EQ(TimeUtils::ParseStoredText("2024-03-10 10:00:07"), kTenAm + 7000);
    EXPECT_EQ(TimeUtils::ToStoredText(-1), "1969-12-31 23:59:59");
    SetZone("CST-8");
    EXPECT_EQ(TimeUtils::ToStoredText(kTenAm), "2024-03-10 18:00:00");
    EXPECT_EQ(TimeUtils::ParseStoredText("2024-03-10 18:00:00"), kTenAm);
    for (const char* bad : {"", "garbage", "2024-02-30 10:00:00", "2024-13-01 10:00:00", "2024-03-10 24:00:00",
                            "2024-03-10T10:00:00", "2024-03-10 10:00", "2024-03-10 10:00:0x", "+024-03-10 10:00:00",
                            "2024-03-10 10:00:00 "}) {
        EXPECT_EQ(TimeUtils::ParseStoredText(bad), std::nullopt) << bad;
    }
}

TEST_F(TimeTest, FreshTimerRunsAndLaterCallsShareIt) {
    auto& mgr = CountDownTimerManager::Instance();
    CountDownTimer& t = mgr.GetCountDownTimer(RegisterTimer::FreeMergeCooldown, 180);
    EXPECT_FALSE(t.isFinish());
    EXPECT_NEAR(t.seconds(), 180, 1);
    EXPECT_EQ(t.formatStr(), "03:00");
    EXPECT_EQ(store.GetString("FreeMergeCooldown"), "2024-03-10 10:03:00");
    EXPECT_EQ(&mgr.GetCountDownTimer("FreeMergeCooldown", 5), &t);

    eng::WallClock::Advance(179500);
    EXPECT_EQ(t.formatStr(), "00:00");
    EXPECT_FALSE(t.isFinish());
    eng::WallClock::Advance(500);
    EXPECT_TRUE(t.isFinish());
    eng::WallClock::Advance(60000);
    EXPECT_DOUBLE_EQ(t.seconds(), -60);
    EXPECT_EQ(t.formatStr(), "00:00");

    t.reset(3725);
    EXPECT_EQ(t.formatStr(), "02:05");  // an hour or more shows its minutes part
    t.finish();
    EXPECT_TRUE(t.isFinish());
    EXPECT_EQ(store.GetString("FreeMergeCooldown"), TimeUtils::ToStoredText(eng::WallClock::NowMs()));
}

TEST_F(TimeTest, TimerContinuesAcrossARestart) {
    const std::string path = (std::filesystem::path(FINMERRY_TEST_OUTPUT) / "timer-restart.sqlite3").string();
    std::filesystem::remove(path);
    {
        eng::SqlitePrefStore disk(path);
        PersistenDataHelper::SetStore(&disk);
        CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::GuardSushiCooldown, 600);
        PersistenDataHelper::Save();
        PersistenDataHelper::SetStore(&store);
    }
    CountDownTimerManager::ResetForTests();
    eng::WallClock::Advance(250 * 1000);  // closed for a while

    eng::SqlitePrefStore disk(path);
    PersistenDataHelper::SetStore(&disk);
    CountDownTimer& t = CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::GuardSushiCooldown, 600);
    EXPECT_DOUBLE_EQ(t.seconds(), 350);
    eng::WallClock::Advance(400 * 1000);
    EXPECT_TRUE(t.isFinish());
    PersistenDataHelper::SetStore(&store);
}

TEST_F(TimeTest, UnreadableStoredEndTimeCountsAsFinished) {
    std::string log;
    int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view, std::string_view m) { log += m; });
    store.SetString("FreeMergeCooldown", "not a time");
    CountDownTimer& t = CountDownTimerManager::Instance().GetCountDownTimer("FreeMergeCooldown", 180);
    eng::Log::RemoveSink(sink);
    EXPECT_TRUE(t.isFinish());
    EXPECT_NE(log.find("not a date-time"), std::string::npos);
    t.reset(10);  // and it works normally from then on
    EXPECT_FALSE(t.isFinish());
}

TEST_F(TimeTest, NewTimerRestartsAnExistingTimer) {
    auto& mgr = CountDownTimerManager::Instance();
    CountDownTimer& t = mgr.GetCountDownTimer("x", 5);
    mgr.NewTimer("x", 100);
    EXPECT_DOUBLE_EQ(t.seconds(), 100);
}

}  // namespace
