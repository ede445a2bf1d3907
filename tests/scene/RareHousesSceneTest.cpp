// Golden eggs, postcard chests, the spawn-level raise and the AD tank on the real board.
#include "SceneFixture.h"
#include <filesystem>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/core/EventArgs.h"
#include "game/goals/TutorialObj.h"
#include "game/main/BoardStateDump.h"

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
    // The level progress offers the next locked tank that is on screen.
    ItemSlot* ad = MergeManager::instance->GetAdGridItemSlot();
    if (!ad) {
        ad = Slot(6);
        ad->SetADGridState(true);
    }
    ASSERT_TRUE(ad->node()->activeInHierarchy());
    const std::string adPath = SlotPath(ad->index);
    Count asked(EventDefine::GridUpgradeClick);
    Tap(SlotPath(0));
    EXPECT_EQ(asked.n, 0);
    Tap(adPath);
    EXPECT_EQ(asked.n, 1);
    EXPECT_EQ(asked.index, ad->index);

    // The hint shows every six seconds until the tank stops being the AD tank.
    ad->StartMoreSlotTipsAnim();
    Seconds(6.2f);
    EXPECT_TRUE(ad->tipsImage->node()->activeSelf());
    ad->SetADGridState(false);
    EXPECT_FALSE(ad->moreSlotTipsRunning());
    EXPECT_FALSE(ad->tipsImage->node()->activeSelf());
    EXPECT_EQ(ad->node()->opacity, 1.0f);
}

TEST_F(SceneFixture, StateDumpListsEveryTankWithItsHouse) {
    std::vector<std::pair<int, Building>> houses;
    for (int i = 0; i < 25; ++i) houses.push_back({i, Building(kFish + 1 + i % 9, i != 7, ChestType::normal)});
    houses[7].second.type = ChestType::mystery;
    StoreBoard(houses, 20);
    StartGame();
    nlohmann::ordered_json state;
    BoardStateDump::Fill(state);
    EXPECT_EQ(state["city"], "Shanghai");
    EXPECT_EQ(state["level"], 20);
    ASSERT_EQ(state["slots"].size(), 25u);
    const auto& s7 = state["slots"][7];
    EXPECT_EQ(s7["index"], 7);
    EXPECT_EQ(s7["levelToUnlock"], 3);
    EXPECT_EQ(s7["enabled"], true);
    EXPECT_EQ(s7["house"]["id"], kFish + 8);
    EXPECT_EQ(s7["house"]["unpacked"], false);
    EXPECT_EQ(state["slots"][24]["levelToUnlock"], 20);
    EXPECT_EQ(state["cityRecord"]["level"], 20);
    EXPECT_TRUE(state["coins"].is_number_integer());

    std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
    engine->BuildDrawList();
    eng::Image img;
    eng::SoftwareRenderer().Render(engine->drawList(), img);
    EXPECT_TRUE(eng::WritePng(img, std::string(FINMERRY_TEST_OUTPUT) + "/board_full_level20.png"));
}

TEST_F(SceneFixture, DuringTheFirstRunTutorialTheGuideHousesAreRegisteredAndTheirMergeAdvancesIt) {
    StoreBoard({{1, Building(kFish + 1, true, ChestType::normal)}, {2, Building(kFish + 1, true, ChestType::normal)}});
    // The tutorial stands just before its merge step.
    PersistenDataHelper::SetInt("ShouldMergeTutorial", 1);
    PersistenDataHelper::SetInt("TutorialNewIndex", 1);
    StartGame();
    Seconds(1);
    EXPECT_EQ(TutorialObj::FindTutorialById("Guide_0"), HouseAt(1)->node());
    EXPECT_EQ(TutorialObj::FindTutorialById("Guide_1"), HouseAt(2)->node());
    ASSERT_EQ(BoardLinks::TutorialStep(), 2);
    Drag(SlotPath(1), SlotPath(2));
    EXPECT_EQ(HouseAt(2)->buildingLevel(), 2);
    EXPECT_EQ(BoardLinks::TutorialStep(), 3);
}
