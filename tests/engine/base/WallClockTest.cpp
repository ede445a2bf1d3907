#include "engine/base/WallClock.h"

#include <gtest/gtest.h>

TEST(WallClock, ManualClockMovesOnlyWhenTold) {
    eng::WallClock::Set(1'700'000'000'000);
    EXPECT_EQ(eng::WallClock::NowMs(), 1'700'000'000'000);
    eng::WallClock::Advance(1500);
    EXPECT_EQ(eng::WallClock::NowMs(), 1'700'000'001'500);
    eng::WallClock::UseSystemClock();
    EXPECT_FALSE(eng::WallClock::IsManual());
    EXPECT_GT(eng::WallClock::NowMs(), 1'700'000'000'000);
}
