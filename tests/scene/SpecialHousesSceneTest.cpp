// Golden eggs, postcard chests, the spawn-level raise and the AD tank on the real board.
#include "SceneFixture.h"
#include "game/core/EventArgs.h"

using scenetest::SceneFixture;

namespace {

struct Count {
    explicit Count(std::string_view name) : name_(name) { EventManager::Instance().AddEventListener(name_, this, &Count::On); }
    ~Count() { EventManager::Instance().RemoveEventListener(name_, this, &Count::On); }
    void On(void*, EventArgs* a) {
        ++n;
        if (auto* g = dynamic_cast<GridUpgradeArgs*>(a)) index = g->index;
    }
    std::string_view name_;
    int n = 0;
    int index = -1;
};

constexpr int kFish = 10000;

}  // namespace

TEST_F(SceneFixture, OpeningAGoldenEggRemovesEveryEggFromTheBoard) {
    StoreBoard({{0, Building(kFish + 3, false, ChestType::goldenEgg)},
                {4, Building(kFish + 5, false, ChestType::goldenEgg)},
                {5, Building(kFish + 2, true, ChestType::normal)}});
    StartGame();
    EXPECT_FALSE(HouseAt(0)->isUnpacked);  // eggs wait for the dialog
    EXPECT_TRUE(HouseAt(0)->eggObject->activeSelf());
    Count gone(EventDefine::GoldenGiftDestory);
    OpenGoldenGiftArg arg;
    arg.type = static_cast<int32_t>(ChestType::goldenEgg);
    EventManager::Instance().DispatchEvent(EventDefine::OpenGoldenGift, nullptr, &arg);
    Frames(2);
    EXPECT_EQ(gone.n, 2);
    EXPECT_EQ(HouseAt(0), nullptr);
    EXPECT_EQ(HouseAt(4), nullptr);
    EXPECT_TRUE(CityNow().IsEmpty(0));
    EXPECT_TRUE(CityNow().IsEmpty(4));
    EXPECT_NE(HouseAt(5), nullptr);
}

TEST_F(SceneFixture, TappingAPostcardChestEmptiesItsTankAndAsksForThePostcard) {
    StoreBoard({{3, Building(kFish + 1, false, ChestType::postcard)}});
    StartGame();
    Count asked(EventDefine::CollectionBoxClick);
    Tap(SlotPath(3));
    EXPECT_EQ(asked.n, 1);
    EXPECT_EQ(HouseAt(3), nullptr);
    EXPECT_TRUE(CityNow().IsEmpty(3));
    EXPECT_EQ(CityNow().openMystery, 0);
}

TEST_F(SceneFixture, ASpawnLevelRaiseLiftsLowerHousesAndChestsOnly) {
    StoreBoard({{0, Building(kFish + 1, true, ChestType::normal)},
                {3, Building(kFish + 2, false, ChestType::mystery)},
                {4, Building(kFish + 6, true, ChestType::normal)}});
    StartGame();
    CityManager::Instance().SetSpawnLevel(4);
    EXPECT_EQ(CityNow().buildings[0]->id, kFish + 4);
    EXPECT_EQ(CityNow().buildings[3]->id, kFish + 4);
    EXPECT_EQ(CityNow().buildings[4]->id, kFish + 6);
    EXPECT_EQ(HouseAt(0)->lvlText->text(), "4");
}

TEST_F(SceneFixture, OnlyTheADTankAnswersATap) {
    StartGame();
    Count asked(EventDefine::GridUpgradeClick);
    Tap(SlotPath(7));
    EXPECT_EQ(asked.n, 0);
    Slot(7)->SetADGridState(true);
    EXPECT_EQ(MergeManager::instance->GetAdGridItemSlot(), Slot(7));
    Tap(SlotPath(7));
    EXPECT_EQ(asked.n, 1);
    EXPECT_EQ(asked.index, 7);

    // The hint shows every six seconds until the tank stops being the AD tank.
    Slot(7)->StartMoreSlotTipsAnim();
    Seconds(6.2f);
    EXPECT_TRUE(Slot(7)->tipsImage->node()->activeSelf());
    Slot(7)->SetADGridState(false);
    EXPECT_FALSE(Slot(7)->moreSlotTipsRunning());
    EXPECT_FALSE(Slot(7)->tipsImage->node()->activeSelf());
    EXPECT_EQ(Slot(7)->node()->opacity, 1.0f);
}
