// The lucky-draw turntable's two offered houses, from the highest discovery.
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/Random.h"
#include "game/rewards/TurntableManager.h"

TEST(TurntableOffer, TheOfferedHousesFollowTheHighestDiscovery) {
    struct Case {
        int32_t d, first, secondLow, secondHigh;
    } cases[] = {{1, 3, 3, 3}, {3, 3, 3, 3}, {4, 4, 3, 3}, {10, 10, 5, 8}, {16, 16, 11, 14}, {20, 19, 15, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(TurntableManager::FirstRewardLevel(c.d), c.first);
        EXPECT_EQ(TurntableManager::SecondRewardLevel(c.d, 0), c.secondLow);
        EXPECT_EQ(TurntableManager::SecondRewardLevel(c.d, 99), c.secondHigh);
    }
    // Seeded draws of r in [0, 100) give the four offsets 26, 25, 25 and 24 % of the time.
    eng::Random::InitState(11);
    std::map<int32_t, int> seen;
    const int n = 40000;
    for (int i = 0; i < n; ++i) ++seen[TurntableManager::SecondRewardLevel(10, eng::Random::Range(0, 100))];
    const std::map<int32_t, double> expected = {{5, 0.26}, {6, 0.25}, {7, 0.25}, {8, 0.24}};
    for (const auto& [level, p] : expected) EXPECT_NEAR(seen[level] / static_cast<double>(n), p, 0.01) << level;
}
