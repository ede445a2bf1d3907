// The timed boosts (end times per city, stacking, the ad pause, rebuild, the main-screen timers) and the
// permanent buffs of the collections.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/TimeUtils.h"
#include "game/data/GameRecords.h"
#include "game/economy/BuffManager.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/NewBuffManager.h"
#include "tests/game/economy/EconomyTestFixture.h"

namespace {

using Buff = BuffManager::Buff;
constexpr int64_t kNow = 1'800'000'000'000;

class BuffFixture : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Manager();
        eng::Node* n = engine->CreateNode("Buffs");
        buffs = n->AddComponent<BuffManager>();
        timer = engine->CreateNode("Timer")->AddComponent<eng::Text>();
        buffs->doubleIncomeText = timer;
        engine->Step(0.016f);
    }
    void TearDown() override {
        DoubleIncome::IsDoubleCoin = false;
        EconomyFixture::TearDown();
    }
    void Advance(double seconds) { eng::WallClock::Set(eng::WallClock::NowMs() + static_cast<int64_t>(seconds * 1000)); }
    BuffManager* buffs = nullptr;
    eng::Text* timer = nullptr;
};

TEST_F(BuffFixture, AddedTimeStacksFromTheLaterOfNowAndTheEnd) {
    buffs->AddFasterBoxTime(120);
    buffs->AddFasterBoxTime(120);
    EXPECT_EQ(buffs->FasterGetBoxTimeTo(), kNow + 240'000);
    EXPECT_TRUE(buffs->HasFasterBoxBuff());
    EXPECT_EQ(store.mem.GetString("FASTER_GET_BOX_TIME_TOShanghai"), TimeUtils::ToStoredText(kNow + 240'000));

    // An expired boost starts again from now, not from its old end.
    Advance(1000);
    EXPECT_FALSE(buffs->HasFasterBoxBuff());
    buffs->AddFasterBoxTime(60);
    EXPECT_EQ(buffs->FasterGetBoxTimeTo(), eng::WallClock::NowMs() + 60'000);

    // Seconds that are not a positive finite number change nothing.
    const int64_t end = buffs->BetterBoxTimeTo();
    for (double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(buffs->AddTime(Buff::BetterBox, bad)) << bad;
    EXPECT_EQ(buffs->BetterBoxTimeTo(), end);
}

TEST_F(BuffFixture, EndTimesArePerCityAndARebuildEndsOnlyTheCurrentCitys) {
    buffs->AddAutoMergeTime(100);
    buffs->AddDoubleIncomeTime(7200);
    Manager().ChangeCity("Guangzhou");
    // A city never visited has no boosts (and now gets its keys).
    EXPECT_FALSE(buffs->HasAutoMergeBuff());
    EXPECT_TRUE(store.mem.HasKey("AUTO_MERGE_TIME_TOGuangzhou"));
    buffs->AddBetterBoxTime(300);
    buffs->ResetBuffWhenRebuild();
    EXPECT_FALSE(buffs->HasBetterBoxBuff());
    Manager().ChangeCity("Shanghai");
    EXPECT_TRUE(buffs->HasAutoMergeBuff());
    EXPECT_TRUE(buffs->HasDoubleIncomeBuff());
}

TEST_F(BuffFixture, AnAdOnScreenStopsTheBoostsAndARewardDuringItIsKept) {
    buffs->AddAutoMergeTime(100);
    buffs->AddBetterBoxTime(10);
    EventManager::Instance().DispatchEvent(EventDefine::ADShow);
    Advance(30);
    // The reward of the video arrives while it shows.
    buffs->AddDoubleIncomeTime(7200);
    EventManager::Instance().DispatchEvent(EventDefine::ADClose);
    EXPECT_NEAR(buffs->RemainSeconds(Buff::AutoMerge), 100, 1);
    EXPECT_NEAR(buffs->RemainSeconds(Buff::BetterBox), 10, 1);
    EXPECT_NEAR(buffs->RemainSeconds(Buff::DoubleIncome), 7200, 1);
    // An expired boost stays expired through an ad.
    EXPECT_FALSE(buffs->HasFasterBoxBuff());
    // A second close without a show changes nothing.
    Advance(5);
    EventManager::Instance().DispatchEvent(EventDefine::ADClose);
    EXPECT_NEAR(buffs->RemainSeconds(Buff::AutoMerge), 95, 1);
}

TEST_F(BuffFixture, AnUnreadableEndReadsAsNowAndIsKeptAside) {
    store.mem.SetString("DOUBLE_TIME_TOGuangzhou", "tomorrow-ish");
    store.mem.SetInt("BETTER_BOX_TIME_TOGuangzhou", 7);
    Manager().ChangeCity("Guangzhou");
    EXPECT_EQ(buffs->DoubleTimeTo(), kNow);
    EXPECT_EQ(buffs->BetterBoxTimeTo(), kNow);
    EXPECT_EQ(store.mem.GetString("DOUBLE_TIME_TOGuangzhou_UNREADABLE"), "tomorrow-ish");
    EXPECT_EQ(store.mem.GetInt("BETTER_BOX_TIME_TOGuangzhou_UNREADABLE"), 7);
    EXPECT_EQ(store.mem.GetString("DOUBLE_TIME_TOGuangzhou"), TimeUtils::ToStoredText(kNow));
    EXPECT_EQ(CountLogs("DOUBLE_TIME_TOGuangzhou"), 1);
}

TEST_F(BuffFixture, DoubleIncomeSwitchesTheFlagAndTellsTheIncomeLabelOnce) {
    struct Counter {
        int n = 0;
        void On(void*, EventArgs*) { ++n; }
    } counter;
    int& changes = counter.n;
    EventManager::Instance().AddEventListener(EventDefine::IncreaseChange, &counter, &Counter::On);
    buffs->AddDoubleIncomeTime(3661);
    engine->Step(0.016f);
    engine->Step(0.016f);
    EXPECT_TRUE(DoubleIncome::IsDoubleCoin);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(timer->text(), "1:01:01");
    Advance(3662);
    engine->Step(0.016f);
    engine->Step(0.016f);
    EXPECT_FALSE(DoubleIncome::IsDoubleCoin);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(timer->text(), "");
}

class NewBuffFixture : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Manager();
        NewBuffManager::Instance().Clear();
    }
    void TearDown() override {
        NewBuffManager::Instance().Dispose();
        NewBuffManager::ResetForTests();
        EconomyFixture::TearDown();
    }
    static BuffSData Row(int id, const char* type, float effect) {
        BuffSData b;
        b.id = id;
        b.buffType = type;
        b.effect = effect;
        return b;
    }
};

TEST_F(NewBuffFixture, SumsByTypeAndIgnoresRowsItCannotUse) {
    NewBuffManager& m = NewBuffManager::Instance();
    EXPECT_EQ(m.GetBuffbyType(BuffType::Increace), 0.f);
    const BuffSData a = Row(1, "Increace", 0.05f), b = Row(2, "Increace", 0.1f), crit = Row(3, "DoubleCrit", 0.2f);
    const BuffSData unknown = Row(4, "Golden", 1.f), nan = Row(5, "Mystery", std::nanf(""));
    EXPECT_TRUE(m.AddBuff(&a));
    EXPECT_TRUE(m.AddBuff(&b));
    EXPECT_TRUE(m.AddBuff(&crit));
    EXPECT_FALSE(m.AddBuff(&unknown));
    EXPECT_FALSE(m.AddBuff(&nan));
    EXPECT_FLOAT_EQ(m.GetBuffbyType(BuffType::Increace), 0.15f);
    EXPECT_FLOAT_EQ(m.GetBuffbyType(BuffType::DoubleCrit), 0.2f);
    EXPECT_EQ(m.GetBuffbyType(BuffType::Mystery), 0.f);
    EXPECT_TRUE(m.RemoveBuff(&a));
    EXPECT_FALSE(m.RemoveBuff(&a));
    EXPECT_FLOAT_EQ(m.GetBuffbyType(BuffType::Increace), 0.1f);
}

// A collection that grants its city's buffs when it hears the city change, before or after the buff
// manager hears it: afterwards the buffs are exactly the new city's.
struct GrantingCollection {
    const BuffSData* shanghai;
    const BuffSData* guangzhou;
    void OnCityChange(void*, EventArgs*) {
        NewBuffManager::Instance().AddBuff(CityManager::Instance().currentCityName() == "Shanghai" ? shanghai : guangzhou);
    }
};

TEST_F(NewBuffFixture, ACityChangeLeavesExactlyTheNewCitysBuffsInEitherOrder) {
    const BuffSData sh = Row(1, "Increace", 0.05f), gz = Row(2, "Increace", 0.3f);
    for (bool collectionsFirst : {true, false}) {
        SCOPED_TRACE(collectionsFirst ? "collections subscribed first" : "buff manager subscribed first");
        NewBuffManager::Instance().Dispose();
        NewBuffManager::ResetForTests();
        GrantingCollection c{&sh, &gz};
        if (collectionsFirst) EventManager::Instance().AddEventListener(EventDefine::CityChange, &c, &GrantingCollection::OnCityChange);
        NewBuffManager& m = NewBuffManager::Instance();
        if (!collectionsFirst) EventManager::Instance().AddEventListener(EventDefine::CityChange, &c, &GrantingCollection::OnCityChange);
        m.AddBuff(&sh);
        Manager().ChangeCity("Guangzhou");
        EXPECT_FLOAT_EQ(m.GetBuffbyType(BuffType::Increace), 0.3f);
        Manager().ChangeCity("Shanghai");
        EXPECT_FLOAT_EQ(m.GetBuffbyType(BuffType::Increace), 0.05f);
        // A rebuild publishes the change for the same city: still one set.
        Manager().Rebuild();
        EXPECT_FLOAT_EQ(m.GetBuffbyType(BuffType::Increace), 0.05f);
        EventManager::Instance().RemoveEventListener(EventDefine::CityChange, &c, &GrantingCollection::OnCityChange);
    }
}

}  // namespace
