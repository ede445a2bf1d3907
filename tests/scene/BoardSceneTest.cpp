/*
 * Plays the board's basic moves on the real main scene: merging, moving, swapping, selling,
 * producing, opening chests and saving. A test usually stores a board, starts the game, sends
 * pointer input and then compares two things that must agree, the views in the tanks and the
 * records of the current city. Records follow a swap only once the houses land, so most checks
 * wait for the flight, while some look at the board in mid-air on purpose. Tests that loop over
 * cases stop the game after each round, so the next stored board is loaded by a fresh start.
 */
#include <filesystem>

#include "SceneFixture.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/board/BuildingTrash.h"
#include "game/core/EventArgs.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataExtensions.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHooks.h"

using scenetest::SceneFixture;

namespace {

// Counts the events a test cares about.
struct BusCounter {
    // Registers this very object on the bus, and the destructor takes it off under the same name.
    // A counter therefore covers exactly its own scope, must not be copied, and needs a name that
    // outlives it.
    explicit BusCounter(std::string_view name) : name_(name) {
        EventManager::Instance().AddEventListener(name_, this, &BusCounter::On);
    }
    ~BusCounter() { EventManager::Instance().RemoveEventListener(name_, this, &BusCounter::On); }
    void On(void*, EventArgs* a) {
        ++count;
        // Stays on the last merged house when other kinds of arguments arrive. The pointer is not
        // owned and is good only while that house exists.
        if (auto* m = dynamic_cast<MergeHouseArg*>(a)) lastHouse = static_cast<MergeHouse*>(m->house);
    }
    std::string_view name_;
    int count = 0;
    MergeHouse* lastHouse = nullptr;
};

constexpr int kFish = 10000;  // Shanghai's ids are 10000 + level

Building Open(int level) { return Building(kFish + level, true, ChestType::normal); }
// A chest that is still closed. It has the same id as the open house of its level, so the unpacked
// flag alone tells them apart.
Building Packed(int level, ChestType t = ChestType::normal) { return Building(kFish + level, false, t); }

}  // namespace

TEST_F(SceneFixture, FirstRunOpensTheGuideChestsAndTheirMergeGivesALevelTwoHouse) {
    StartGame();
    ASSERT_NE(HouseAt(1), nullptr);
    ASSERT_NE(HouseAt(2), nullptr);
    EXPECT_TRUE(HouseAt(1)->isUnpacked);
    EXPECT_TRUE(HouseAt(2)->isUnpacked);
    EXPECT_TRUE(CityNow().buildings[1]->isUnpacked);
    // Each guide chest counts once, when it really opens.
    EXPECT_EQ(CityNow().openNormal, 2);
    EXPECT_EQ(CityNow().BuildingGot[0], 2);

    // Created after the guide chests have opened, so it sees just the merge made by the drag.
    BusCounter merges(EventDefine::MergeHouse);
    Drag(SlotPath(1), SlotPath(2));
    EXPECT_EQ(HouseAt(1), nullptr);
    EXPECT_TRUE(CityNow().IsEmpty(1));
    ASSERT_NE(HouseAt(2), nullptr);
    // The result stays in the tank it was dropped on: 10001 on 10001 gives 10002 in tank 2, and
    // tank 1 is free again.
    EXPECT_EQ(HouseAt(2)->buildingLevel(), 2);
    EXPECT_EQ(CityNow().buildings[2]->id, kFish + 2);
    EXPECT_EQ(CityManager::Instance().GetExp(), 1);
    EXPECT_EQ(CityNow().mergeCount, 1);
    EXPECT_EQ(merges.count, 1);
    EXPECT_EQ(merges.lastHouse, HouseAt(2));
    EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
    EXPECT_FALSE(DragHandler::itemBeingDragged);

    // A picture of the board after the first merge, for a person to look at.
    engine->BuildDrawList();
    eng::Image img;
    eng::SoftwareRenderer().Render(engine->drawList(), img);
    std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
    EXPECT_TRUE(eng::WritePng(img, std::string(FINMERRY_TEST_OUTPUT) + "/board_after_first_merge.png"));
}

TEST_F(SceneFixture, MoveAndDropOnItsOwnSlot) {
    StoreBoard({{0, Open(3)}});
    StartGame();
    Drag(SlotPath(0), SlotPath(4));
    EXPECT_EQ(HouseAt(0), nullptr);
    ASSERT_NE(HouseAt(4), nullptr);
    // Zero offset from the tank means the view has settled in its new parent and is no longer on
    // its way.
    EXPECT_EQ(HouseAt(4)->node()->anchoredPosition.x, 0);
    EXPECT_TRUE(CityNow().IsEmpty(0));
    EXPECT_EQ(CityNow().buildings[4]->id, kFish + 3);

    // The house meets its own record here. It must neither merge with itself nor leave the tank
    // marked as moving.
    Drag(SlotPath(4), SlotPath(4));
    ASSERT_NE(HouseAt(4), nullptr);
    EXPECT_EQ(CityNow().buildings[4]->id, kFish + 3);
    EXPECT_FALSE(Slot(4)->IsMoving());
    EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
}

// A merge needs the same id and two open houses. Each case breaks one of these conditions, and the
// drop then trades places instead of merging or bouncing back.
TEST_F(SceneFixture, DropsThatSwap) {
    // Different levels; the same id on a closed chest; different ids of the same level.
    struct Case {
        const char* name;
        Building dragged, target;
    } cases[] = {
        {"other level", Open(2), Open(5)},
        {"closed chest of the same id", Open(1), Packed(1, ChestType::mystery)},
        {"same level, other id", Building(kFish + 4, true, ChestType::normal), Building(20004, true, ChestType::normal)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBoard({{0, c.dragged}, {3, c.target}});
        StartGame();
        const int targetId = CityNow().buildings[3]->id;
        Drag(SlotPath(0), SlotPath(3), false);
        // In flight: the data has not swapped yet and neither tank counts as free.
        EXPECT_TRUE(Slot(0)->IsMoving());
        EXPECT_EQ(CityNow().buildings[0]->id, c.dragged.id);
        // Looks at one free tank at most: the step sets s to null, and a null result skips the
        // body. Neither end of the swap may be offered, or a new chest could land under a flying
        // house.
        for (ItemSlot* s = MergeManager::instance->GetFreeItemSlot(); s; s = nullptr) {
            EXPECT_NE(s->index, 0);
            EXPECT_NE(s->index, 3);
        }
        Seconds(0.5f);
        ASSERT_NE(HouseAt(0), nullptr);
        ASSERT_NE(HouseAt(3), nullptr);
        // The landing writes both records at once. In the first case 10002 ends up in tank 3 and
        // 10005 in tank 0.
        EXPECT_EQ(CityNow().buildings[3]->id, c.dragged.id);
        EXPECT_EQ(CityNow().buildings[0]->id, targetId);
        EXPECT_EQ(HouseAt(3)->id(), c.dragged.id);
        EXPECT_EQ(HouseAt(0)->id(), targetId);
        EXPECT_EQ(CityNow().mergeCount, 0);
        EXPECT_FALSE(Slot(0)->IsMoving());
        EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
        StopGame();
    }
}

TEST_F(SceneFixture, SameHousesAtTheLastLevelStayPut) {
    int top = 1;
    StartGame();
    // Climbs from level 1 until a row has no upgrade, so the test follows the table if levels are
    // added. The game is started just for this lookup and stopped before the board is stored.
    while (const BuildingSData* row = FindBuildingRow(kFish + top)) {
        if (row->upgrade == 0) break;
        ++top;
    }
    StopGame();
    StoreBoard({{0, Open(top)}, {3, Open(top)}});
    StartGame();
    Drag(SlotPath(0), SlotPath(3));
    ASSERT_NE(HouseAt(0), nullptr);
    ASSERT_NE(HouseAt(3), nullptr);
    EXPECT_EQ(CityNow().buildings[0]->id, kFish + top);
    EXPECT_EQ(CityNow().buildings[3]->id, kFish + top);
    // Two equal houses would normally merge; with nothing to upgrade to, both keep their id and no
    // merge is counted.
    EXPECT_EQ(CityNow().mergeCount, 0);
    EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
}

TEST_F(SceneFixture, SellingPaysTheBasePriceOfTheLevel) {
    struct Case {
        int level;
        int64_t price;
    } cases[] = {{1, 600}, {2, 1680}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StoreBoard({{0, Open(c.level)}});
        StartGame();
        const int64_t before = BoardLinks::Coins();
        BusCounter sold(EventDefine::SellBuilding);
        // Returns at the drop without waiting, so the balance below holds the sale alone.
        Drag(SlotPath(0), "/Canvas/BottomBar/Trash", false);
        // The sale pays at the drop, before any production tick can add to it.
        EXPECT_EQ(BoardLinks::Coins() - before, c.price);
        EXPECT_EQ(sold.count, 1);
        // The sale label reads like the production label: "+" and the amount.
        auto* trash = Find("/Canvas/BottomBar/Trash")->GetComponent<BuildingTrash>();
        ASSERT_TRUE(trash->earningsText);
        EXPECT_EQ(trash->earningsText->text(), "+" + CurrencyManager::GetSuffix(c.price));
        Seconds(0.5f);
        EXPECT_EQ(HouseAt(0), nullptr);
        // The tank must be empty in the city's record too, or the sold house would come back with
        // the next load.
        EXPECT_TRUE(CityNow().IsEmpty(0));
        EXPECT_FALSE(Slot(0)->IsMoving());
        EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
        StopGame();
    }
}

// Double income and a critical hit each double the amount, and they multiply: 2 * 2 = 4 times the
// base.
TEST_F(SceneFixture, ProductionWithDoubleIncomeAndACriticalHitPaysFourTimesTheBase) {
    StoreBoard({{0, Open(5)}});
    StartGame();
    EconomyHooks::SetDoubleCoinProvider([] { return true; });
    BoardLinks::Handlers h;
    // A chance of 1 makes the hit certain, so the result does not hang on a random draw.
    h.critChance = [] { return 1.0f; };
    BoardLinks::Install(h);
    const int64_t base = StaticDataExtensions::ProductionOfLevel(5);
    const int64_t before = BoardLinks::Coins();
    Seconds(3.6f);  // the first tick comes within 2.5 +- 1 seconds
    MergeHouse* house = HouseAt(0);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->lastProduction(), 4 * base);
    // More than one tick may fall into the 3.6 seconds, so the gain is checked as a whole multiple
    // of one payout and, below, as at least one.
    EXPECT_EQ((BoardLinks::Coins() - before) % (4 * base), 0);
    EXPECT_GE(BoardLinks::Coins() - before, 4 * base);
    EXPECT_EQ(house->productionText->text(), "+" + CurrencyManager::GetSuffix(4 * base));
    // The provider is static and would otherwise double the income in later tests as well.
    EconomyHooks::SetDoubleCoinProvider(nullptr);
}

TEST_F(SceneFixture, RestoredBoardOpensOnlyNormalChestsAndCountsThemOnce) {
    StoreBoard({{0, Open(4)}, {3, Packed(2)}, {4, Packed(4, ChestType::mystery)}});
    // Must be listening before the start, because the normal chest opens while the board is being
    // set up.
    BusCounter opened(EventDefine::OpenHouse);
    StartGame();
    // Just tank 3 counts: tank 0 was stored open and the mystery chest in tank 4 waits for a tap.
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(HouseAt(0)->isUnpacked);
    EXPECT_TRUE(HouseAt(3)->isUnpacked);
    EXPECT_FALSE(HouseAt(4)->isUnpacked);
    EXPECT_EQ(CityNow().openNormal, 1);
    EXPECT_EQ(CityNow().openMystery, 0);  // a set-up of a closed mystery chest counts nothing

    // Tapping the mystery chest opens it, counts it once and gives its level in experience.
    Tap(SlotPath(4));
    EXPECT_TRUE(HouseAt(4)->isUnpacked);
    // Once opened, the record turns into a normal house, so a later load does not treat it as a
    // mystery chest again.
    EXPECT_EQ(CityNow().buildings[4]->type, ChestType::normal);
    EXPECT_EQ(CityNow().openMystery, 1);
    EXPECT_EQ(CityManager::Instance().GetExp(), 4);
    EXPECT_EQ(opened.count, 2);
}

TEST_F(SceneFixture, DraggingHighlightsOpenHousesOfTheSameLevel) {
    StoreBoard({{0, Open(3)}, {1, Open(3)}, {2, Open(4)}, {3, Packed(3, ChestType::mystery)}});
    StartGame();
    const eng::Vec2 p = Centre(SlotPath(0));
    Push(eng::PlatformEvent::Type::PointerDown, p);
    // The press alone lights up the partners, before any movement. Tank 1 matches, tank 2 has
    // another level and tank 3 is still closed.
    EXPECT_TRUE(HouseAt(1)->highlighted());
    EXPECT_FALSE(HouseAt(2)->highlighted());
    EXPECT_FALSE(HouseAt(3)->highlighted());
    // A second press while the first house is in the air does nothing (single pointer, and the lock).
    Push(eng::PlatformEvent::Type::PointerUp, p);
    // Two frames are too short for the flight home, so the lock is still on when the second press
    // comes.
    Frames(2);
    EXPECT_TRUE(MergeManager::instance->IsHouseSwapingOrMoving());
    Push(eng::PlatformEvent::Type::PointerDown, Centre(SlotPath(1)));
    // Still a child of its own tank, so the press did not lift it.
    EXPECT_EQ(HouseAt(1)->node()->parent(), Slot(1)->node());
    Push(eng::PlatformEvent::Type::PointerUp, Centre(SlotPath(1)));
    Seconds(0.5f);
    EXPECT_FALSE(HouseAt(1)->highlighted());
    EXPECT_NE(HouseAt(0), nullptr);  // the tapped house flew home
    EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
}

TEST_F(SceneFixture, LockedAndTaggedSlotsAreNeverFree) {
    StartGame();
    // Level 1: six tanks; the guide chests sit in two of them.
    EXPECT_EQ(MergeManager::instance->GetActiveSlotCount(), 6);
    // Six tanks less the guide chests in tanks 1 and 2 leave 0, 3, 4 and 5.
    EXPECT_EQ(MergeManager::instance->GetFreeItemSlotCount(), 4);
    EXPECT_EQ(MergeManager::instance->GetFreeItemSlot(), Slot(0));
    // The mark alone takes tank 0 out of the free ones although its record is empty. The city's
    // own count has to drop with the board's, from 4 to 3.
    Slot(0)->SetMoving(true);
    EXPECT_EQ(MergeManager::instance->GetFreeItemSlot(), Slot(3));
    EXPECT_EQ(MergeManager::instance->GetFreeItemSlotCount(), 3);
    EXPECT_EQ(CityManager::Instance().FreeSlotCount(), 3);
    Slot(0)->SetMoving(false);
    // A drop on a locked tank is refused: the house goes home.
    Drag(SlotPath(1), SlotPath(12));
    EXPECT_NE(HouseAt(1), nullptr);
    EXPECT_EQ(HouseAt(12), nullptr);
    EXPECT_TRUE(CityNow().IsEmpty(12));
}

TEST_F(SceneFixture, AKillLosesAtMostTheLastFiveSecondsAndAPauseSavesAtOnce) {
    StartGame();
    Drag(SlotPath(1), SlotPath(2));
    // Longer than the five-second save interval, so at least one save falls after the merge.
    Seconds(5.2f);  // the autosave ran after the merge
    KillAndRestart();
    ASSERT_NE(HouseAt(2), nullptr);
    EXPECT_EQ(HouseAt(2)->buildingLevel(), 2);
    EXPECT_TRUE(CityNow().IsEmpty(1));
    EXPECT_EQ(CityNow().mergeCount, 1);

    // A change right before going to the background survives a kill in the background.
    ItemSlot* free = MergeManager::instance->GetFreeItemSlot();
    ASSERT_NE(free, nullptr);
    // The index is copied because the slot belongs to the scene that the restart below replaces.
    const int to = free->index;
    Drag(SlotPath(2), SlotPath(to));
    // The pause has to save by itself here, as the kill follows without another autosave interval.
    engine->SendPause(true);
    KillAndRestart();
    // Tank 2 may hold a newly landed chest by now, so the check is that the moved house is gone,
    // not that the tank is empty.
    EXPECT_NE(CityNow().buildings[2] ? CityNow().buildings[2]->id : 0, 10002);
    ASSERT_NE(HouseAt(to), nullptr);
    EXPECT_EQ(HouseAt(to)->buildingLevel(), 2);
}
