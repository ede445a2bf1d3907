// The sushi entry's rules on their own: when it unlocks, which result row a round earns, how strong the
// chopsticks are against each band of sushi, how the wheel draws, and what bad stored values read as.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/prefs/MemoryPrefStore.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/BuildingSData.h"
#include "game/data/GameRecords.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GuardGameOverDialog.h"
#include "game/sushi/GuardSushi.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiPrefs.h"
#include "game/sushi/GuardSushiRewards.h"
#include "game/sushi/GuardSushiSpinWheelDialog.h"

namespace {

TEST(GuardSushiRules, UnlockRule) {
    using Facts = EnterGuardUnlockManager::UnlockFacts;
    struct Case {
        int32_t level;
        Facts facts;
        bool unlocks;
    } cases[] = {
        // switch, unlocked, phone drawn, city videos
        {6, {false, false, false, 0}, false},   // switch off: never
        {13, {false, false, false, 0}, false},
        {13, {true, true, false, 0}, false},    // already unlocked
        {5, {true, false, false, 0}, false},
        {6, {true, false, false, 0}, true},     // level 6 without the phone
        {6, {true, false, true, 0}, false},     // the phone drawn: not yet
        {10, {true, false, true, 0}, false},
        {11, {true, false, true, 3}, true},     // 11 with the phone and few videos
        {11, {true, false, true, 4}, false},
        {12, {true, false, true, 9}, false},
        {13, {true, false, true, 99}, true},    // past 12 always
        {0, {true, false, false, 0}, false},
        {-4, {true, false, false, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(EnterGuardUnlockManager::UnlockRule(c.level, c.facts), c.unlocks);
    }
}

TEST(GuardSushiRules, ResultRowByEscapes) {
    struct Case {
        bool win;
        int32_t escapes;
        int32_t row;
    } cases[] = {{false, 0, 1}, {false, 5, 1}, {false, 2, 1}, {true, 0, 4}, {true, 1, 3},
                 {true, 2, 3},  {true, 3, 2},  {true, 4, 2}};
    for (const Case& c : cases) EXPECT_EQ(GuardGameOverDialog::RewardRow(c.win, c.escapes), c.row) << c.win << c.escapes;
}

// At the start of every sushi-level band, the strongest sushi the band can send falls in a few
// chopsticks, so a player with three chefs can win at any level.
TEST(GuardSushiRules, EveryBandsStrongestSushiFallsInFiveThrows) {
    const KelpStaticDataManager& data = KelpStaticDataManager::Instance();
    const auto* buildings = data.getDict<BuildingSData>();
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(data.GuardDatasDic.begin(), data.GuardDatasDic.end());
    for (const auto& [key, group] : data.GuardDatasDic) {
        SCOPED_TRACE(key);
        const int32_t level = group.sDatas.front()->max_sushi_level_min;
        int32_t strongest = 0;
        for (const GuardSData* row : group.sDatas)
            for (int32_t prefix : {10000, 20000})
                if (const BuildingSData* b = buildings->Find(prefix + row->level)) strongest = std::max(strongest, b->blood);
        const int32_t damage = GuardSushi::DamageFor(level);
        EXPECT_GT(strongest, 0);
        EXPECT_LE((strongest + damage - 1) / damage, 5) << "damage " << damage << " against " << strongest;
    }
    // Stronger players throw harder, and the formula is bounded at both ends.
    EXPECT_LT(GuardSushi::DamageFor(6), GuardSushi::DamageFor(50));
    EXPECT_EQ(GuardSushi::DamageFor(-3), GuardSushi::DamageFor(6));
    EXPECT_EQ(GuardSushi::DamageFor(100000), GuardSushi::DamageFor(GuardSushiData::kMaxSushiLevel));
}

TEST(GuardSushiRules, SpeedScaleAndWaves) {
    // A normal sushi crosses the lane in about six seconds, a fast one in half that.
    EXPECT_NEAR(GuardSushi::kLaneLength / GuardSushi::UnitsPerSecond(GuardSushiData::ENEMY_SPEED_NORMAL), 6.0f, 0.01f);
    EXPECT_NEAR(GuardSushi::kLaneLength / GuardSushi::UnitsPerSecond(GuardSushiData::ENEMY_SPEED_HIGH), 3.0f, 0.01f);
    EXPECT_GT(GuardSushi::UnitsPerSecond(0), 0.0f);  // a bad table speed still moves
    // Over the 30 seconds the waves send more sushi than the wheel needs, so a good round can reach it.
    int sent = 0;
    for (int w = 0; static_cast<float>(w) * GuardSushiData::ROUND_INTERVAL < GuardSushiData::GUARD_DURATION; ++w)
        sent += GuardSushi::WaveSize(w);
    EXPECT_GE(sent, GuardSushiData::KILL_COUNT_MILESTONE + 10);
    EXPECT_LE(sent, GuardSushi::kMaxSushi * 3);
}

TEST(GuardSushiRules, WheelDrawTakesTheFirstRowWhoseRunningWeightReachesTheDraw) {
    GuardSushiSpinWheelSData a, b, c;
    a.weights = 5;
    b.weights = 0;
    c.weights = 3;
    const std::vector<const GuardSushiSpinWheelSData*> rows{&a, &b, &c};
    struct Case {
        int32_t draw;
        int row;
    } cases[] = {{1, 0}, {5, 0}, {6, 2}, {8, 2}};
    for (const Case& k : cases) EXPECT_EQ(GuardSushiSpinWheelDialog::RowForDraw(rows, k.draw), k.row) << k.draw;
}

TEST(GuardSushiRules, RewardCountsParseAsWholeDecimalNumbers) {
    EXPECT_EQ(GuardSushiRewards::ParseCount("20"), 20);
    EXPECT_EQ(GuardSushiRewards::ParseCount("0"), 0);
    for (const char* bad : {"", "-5", "2.5", "1e3", "ten", " 5", "9999999999"})
        EXPECT_FALSE(GuardSushiRewards::ParseCount(bad).has_value()) << bad;
}

TEST(GuardSushiRules, BadStoredLevelsAndCitiesReadAsSafeValues) {
    eng::MemoryPrefStore store;
    PersistenDataHelper::SetStore(&store);
    struct Case {
        int32_t stored;
        int32_t read;
    } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {40, 40}, {998, 998}, {2000000000, 998}};
    for (const Case& c : cases) {
        store.SetInt(GuardSushiData::GLOBAL_SUSHI_LEVEL, c.stored);
        EXPECT_EQ(GuardSushiPrefs::SushiLevel(), c.read) << c.stored;
    }
    store.SetString(GuardSushiData::GLOBAL_SUSHI_LEVEL, "lots");
    EXPECT_EQ(GuardSushiPrefs::SushiLevel(), 1);
    EXPECT_TRUE(store.HasKey(PersistenDataHelper::UnreadableKey(GuardSushiData::GLOBAL_SUSHI_LEVEL)));

    EXPECT_EQ(GuardSushiPrefs::SushiCity(), "Shanghai");  // nothing stored
    store.SetString(GuardSushiData::GLOBAL_SUSHI_CITY, "Guangzhou");
    EXPECT_EQ(GuardSushiPrefs::SushiCity(), "Guangzhou");
    store.SetString(GuardSushiData::GLOBAL_SUSHI_CITY, "Atlantis");
    EXPECT_EQ(GuardSushiPrefs::SushiCity(), "Shanghai");
    EXPECT_EQ(store.GetString(PersistenDataHelper::UnreadableKey(GuardSushiData::GLOBAL_SUSHI_CITY)), "Atlantis");
    store.SetInt(GuardSushiData::IsGuardSushiUnlocked, 7);
    EXPECT_TRUE(GuardSushiPrefs::IsUnlocked());
    PersistenDataHelper::SetStore(nullptr);
}

}  // namespace
