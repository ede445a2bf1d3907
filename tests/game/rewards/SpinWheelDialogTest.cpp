// The level spin wheel's weighted draw and the rows it can pay.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/scene/Random.h"
#include "game/data/GameRecords.h"
#include "game/rewards/SpinWheelDialog.h"

namespace {

SpinWheelSData Row(int32_t id, int32_t weights, int32_t item = 1, const char* count = "10") {
    SpinWheelSData r;
    r.id = id;
    r.type = 1;
    r.reward_type = item;
    r.reward_count = count;
    r.reward_text = "{0} Coins";
    r.weights = weights;
    return r;
}

}  // namespace

TEST(SpinWheelDraw, TheDrawFollowsTheWeightsAndNeverPicksAnEmptyWeight) {
    const SpinWheelSData a = Row(1, 1), b = Row(2, 1), c = Row(3, 2), zero = Row(4, 0), negative = Row(5, -7);
    int32_t all = 0;
    const std::vector<const SpinWheelSData*> rows = SpinWheelDialog::UsableRows({&zero, &a, &negative, &b, &c}, all);
    ASSERT_EQ(all, 4);
    eng::Random::InitState(3);
    std::map<int32_t, int> seen;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++seen[SpinWheelDialog::Draw(rows, all, eng::Random::Range(1, all + 1))->id];
    EXPECT_EQ(seen.count(4) + seen.count(5), 0u);
    EXPECT_NEAR(seen[1] / double(n), 0.25, 0.015);
    EXPECT_NEAR(seen[2] / double(n), 0.25, 0.015);
    EXPECT_NEAR(seen[3] / double(n), 0.5, 0.015);
    // Nothing to draw from.
    EXPECT_EQ(SpinWheelDialog::Draw({&zero, &negative}, 0, 1), nullptr);
}

TEST(SpinWheelDraw, RowsThatCannotBePaidAreLeftOut) {
    const SpinWheelSData good = Row(1, 5), noItem = Row(2, 5, 0), lateItem = Row(3, 5, 8), words = Row(4, 5, 1, "ten"),
                         empty = Row(5, 5, 1, "");
    int32_t all = 0;
    const auto rows = SpinWheelDialog::UsableRows({&good, &noItem, &lateItem, &words, &empty}, all);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->id, 1);
    EXPECT_EQ(all, 5);
}
