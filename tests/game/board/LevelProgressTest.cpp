// The level curve: experience to the next level and in total.
#include <gtest/gtest.h>

#include "game/board/LevelProgress.h"

TEST(LevelCurve, ExperienceToTheNextLevel) {
    const int64_t expected[] = {14, 21, 29, 42, 60, 85, 121, 172, 244, 346, 492, 698};
    for (int level = 1; level <= 12; ++level)
        EXPECT_EQ(LevelProgress::CalculateXpToNextLevel(level), expected[level - 1]) << level;
    EXPECT_EQ(LevelProgress::getTotalExpByLevel(1), 0);
    EXPECT_EQ(LevelProgress::getTotalExpByLevel(3), 35);
}
