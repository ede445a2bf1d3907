// The TV's boosts, rotating with the day's count of videos.
#include <gtest/gtest.h>

#include <vector>

#include "game/rewards/TvAd.h"

TEST(TvAdAwards, FromTheFifthDiscoveryTheBoostsCycleThroughThree) {
    const TvAd::Award autoMerge = TvAd::Award::autoMerge, crazy = TvAd::Award::crazyMode, better = TvAd::Award::betterBox;
    const std::vector<TvAd::Award> low = {autoMerge, crazy, autoMerge, crazy}, high = {autoMerge, better, crazy, autoMerge};
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(TvAd::AwardFor(3, n), low[static_cast<size_t>(n)]) << n;
        EXPECT_EQ(TvAd::AwardFor(5, n), high[static_cast<size_t>(n)]) << n;
    }
}
