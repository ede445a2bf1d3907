// The golden egg on the real main scene: tapping it opens the egg dialog; the hammer smashes an egg,
// the golden egg leaves the board at once and the prize shows and is paid within a second.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/board/CityRecord.h"
#include "game/economy/CurrencyManager.h"
#include "game/rewards/EggAndHammer.h"
#include "game/rewards/RewardBuffs.h"
#include "tests/scene/SceneFixture.h"

namespace {

constexpr const char* kDialog = "/DialogCanvas/EggAndHammer";
constexpr const char* kHammer = "/DialogCanvas/EggAndHammer/Page1/Panel/Hammer";
constexpr const char* kClose = "/DialogCanvas/EggAndHammer/Page1/Panel/CloseBtn";

class GoldenEggTest : public scenetest::SceneFixture {
protected:
    void TearDown() override {
        RewardBuffs::Reset();
        SceneFixture::TearDown();
    }
    void StartWithEgg() {
        StoreBoard({{0, Building(10001, false, ChestType::goldenEgg)}, {1, Building(10002, true, ChestType::normal)}});
        StartGame();
        ASSERT_NE(HouseAt(0), nullptr);
        ASSERT_EQ(HouseAt(0)->chestType(), ChestType::goldenEgg);
    }
    bool Showing(const std::string& path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
};

TEST_F(GoldenEggTest, ClosingWithoutSmashingLeavesTheEgg) {
    StartWithEgg();
    Tap(SlotPath(0));
    ASSERT_TRUE(Showing(kDialog));
    Seconds(2.5f);  // the hammer hovers
    Tap(kClose);
    EXPECT_FALSE(Showing(kDialog));
    ASSERT_NE(HouseAt(0), nullptr);
    EXPECT_EQ(HouseAt(0)->chestType(), ChestType::goldenEgg);
}

TEST_F(GoldenEggTest, SmashingRemovesTheEggAtOnceAndPaysThePrizeOnce) {
    StartWithEgg();
    int crazy = 0;
    RewardBuffs::Handlers h;
    h.addFasterBoxTime = [&](int32_t s) { crazy += s; };
    RewardBuffs::Install(h);
    const int64_t coins = CurrencyManager::instance->coins;
    const int64_t income = CityManager::Instance().GetIncrease();
    const int chestsBefore = [this] {
        int n = 0;
        for (int i = 0; i < MainScene::kSlotCount; ++i)
            if (HouseAt(i) && HouseAt(i)->chestType() == ChestType::mystery) ++n;
        return n;
    }();

    Tap(SlotPath(0));
    Tap(kHammer);
    // Gone from the board before any result.
    EXPECT_TRUE(HouseAt(0) == nullptr || HouseAt(0)->chestType() != ChestType::goldenEgg);
    EXPECT_TRUE(CityNow().buildings[0] == nullptr || CityNow().buildings[0]->type != ChestType::goldenEgg);
    EggAndHammer& egg = *EggAndHammer::instance;
    const int32_t result = egg.resultIndex;
    ASSERT_TRUE(result == EggAndHammer::CRACY_INDEX || result == EggAndHammer::MYSTERY_INDEX ||
                result == EggAndHammer::COIN_INDEX);
    Tap(kHammer);  // a second tap while it falls
    Seconds(1.0f);
    ASSERT_TRUE(Showing("/DialogCanvas/EggAndHammer/Page2/DescText2"));
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("userDrawCount"), 1);
    const std::string text = Find("/DialogCanvas/EggAndHammer/Page2/DescText2")->GetComponent<eng::Text>()->text();
    int chestsAfter = 0;
    for (int i = 0; i < MainScene::kSlotCount; ++i)
        if (HouseAt(i) && HouseAt(i)->chestType() == ChestType::mystery) ++chestsAfter;
    switch (result) {
        case EggAndHammer::CRACY_INDEX:
            EXPECT_EQ(crazy, 120);
            break;
        case EggAndHammer::MYSTERY_INDEX:
            EXPECT_EQ(chestsAfter, chestsBefore + 1);
            break;
        default:
            EXPECT_GE(CurrencyManager::instance->coins, coins + income * 120);
            EXPECT_EQ(text, "Congratulations! You won " + CurrencyManager::GetSuffix(income * 120) + "!");
    }
    // The result page stays paid: showing it again pays nothing more.
    egg.ShowResult();
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("userDrawCount"), 1);
    Tap("/DialogCanvas/EggAndHammer/Page2/ConfirmBtn1");
    EXPECT_FALSE(Showing(kDialog));
}

}  // namespace
