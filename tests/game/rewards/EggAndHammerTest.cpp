// The golden egg's stand-in prize draw.
#include <gtest/gtest.h>

#include "engine/scene/Random.h"
#include "game/rewards/EggAndHammer.h"

TEST(EggAndHammerDraw, TheStandInPrizeIsOneOfThreeInEqualShares) {
    eng::Random::InitState(9);
    int seen[5] = {};
    for (int i = 0; i < 9000; ++i) ++seen[EggAndHammer::DrawStandInResult()];
    EXPECT_EQ(seen[0] + seen[2], 0);
    for (int k : {1, 3, 4}) EXPECT_NEAR(seen[k] / 9000.0, 1 / 3.0, 0.02) << k;
}
