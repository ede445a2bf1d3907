// The flop-card game's picks: which card a pick takes from the cards left.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/scene/Random.h"
#include "game/rewards/FlopUI.h"

TEST(FlopUIPicks, PicksNeverDrawFromAnEmptyRangeAndLeaveThePuzzleToTheLast) {
    eng::Random::InitState(4);
    for (int round = 0; round < 50; ++round) {
        std::vector<CardType> types;
        for (int t = 0; t < kCardTypeCount; ++t) types.push_back(static_cast<CardType>(t));
        std::set<CardType> seen;
        for (int pick = 0; pick < 5; ++pick) {
            const CardType t = FlopUI::TakeForPick(types);
            EXPECT_NE(t, CardType::Puzzle);
            seen.insert(t);
        }
        EXPECT_EQ(seen.size(), 5u);
        EXPECT_EQ(FlopUI::TakeForPick(types), CardType::Puzzle);  // a sixth pick over six cards
        EXPECT_EQ(FlopUI::TakeForPick(types), CardType::Puzzle);  // and beyond
        EXPECT_EQ(FlopUI::TakeLeftover(types), CardType::Puzzle);
    }
}
