// Houses in the air on the real board: what may start during a flight, what a city change or a rebuild
// does to a flight, and a postcard chest opened on a full board.
#include "SceneFixture.h"
#include "game/board/HouseSpawner.h"
#include "game/core/EventArgs.h"

using scenetest::SceneFixture;

namespace {

constexpr int kFish = 10000;  // Shanghai's ids are 10000 + level

Building Open(int level) { return Building(kFish + level, true, ChestType::normal); }

// Presses and releases are sent separately here, so a test can act between them while a house is
// held or still flying.
class BoardFlightTest : public SceneFixture {
protected:
    void Press(int slot) { Push(eng::PlatformEvent::Type::PointerDown, Centre(SlotPath(slot))); }
    void Release(int slot) { Push(eng::PlatformEvent::Type::PointerUp, Centre(SlotPath(slot))); }
    // Press on one tank and move onto another without letting go.
    void Hold(int from, int to) {
        const eng::Vec2 a = Centre(SlotPath(from)), b = Centre(SlotPath(to));
        Push(eng::PlatformEvent::Type::PointerDown, a);
        // Six even steps, the last one exactly on the target. The pointer stays down, so the
        // caller has to send the release.
        for (int i = 1; i <= 6; ++i) Push(eng::PlatformEvent::Type::PointerMove, a + (b - a) * (static_cast<float>(i) / 6));
    }
    // A resting house is a child of its tank. One that sits directly under the drag layer or the
    // board is therefore held or in flight, and destroyed nodes still in the list are left out.
    int ViewsOffTheirTanks() const {
        int n = 0;
        for (const char* layer : {"/Canvas/DragLayer", "/Canvas/Board"})
            for (auto& c : Find(layer)->children()) n += !c->destroyed() && c->GetComponent<MergeHouse>() ? 1 : 0;
        return n;
    }
};

TEST_F(BoardFlightTest, ADiscoveryDuringAFlightHomeKeepsTheBoardLocked) {
    StoreBoard({{0, Open(2)}, {3, Open(5)}});
    StartGame();
    // A tap lifts the house; the release sends it home in 0.13 s.
    Press(0);
    Release(0);
    ASSERT_TRUE(MergeManager::instance->IsHouseSwapingOrMoving());
    ASSERT_EQ(HouseAt(0), nullptr) << "still in the air";
    // The discovery arrives while the house is in the air. If it cleared the lock, the press on
    // tank 3 below would lift a second house.
    EventManager::Instance().DispatchEvent(EventDefine::MergeRebuildDiscover, nullptr, nullptr);
    EXPECT_TRUE(MergeManager::instance->IsHouseSwapingOrMoving());

    Press(3);
    EXPECT_NE(HouseAt(3), nullptr) << "a second press during the flight lifts nothing";
    Release(3);
    // Well past the 0.13 seconds of the flight, so the house has landed and the lock must be open
    // again.
    Seconds(0.5f);
    ASSERT_NE(HouseAt(0), nullptr);
    ASSERT_NE(HouseAt(3), nullptr);
    EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
}

// A flight ends later than it starts, and by then the tank numbers may belong to another city or
// to an emptied board. Each case starts a flight or a hold, changes the board under it, waits past
// the landing time and checks that no record was touched.
TEST_F(BoardFlightTest, ACityChangeOrRebuildDropsFlightsWithoutWritingIntoTheNewCity) {
    enum class Moment { SwapInFlight, HeldByTheFinger, FlyingHome };
    enum class Change { OtherCity, Rebuild };
    struct Case {
        const char* name;
        Moment moment;
        Change change;
    } cases[] = {
        {"swap landing after a city change", Moment::SwapInFlight, Change::OtherCity},
        {"swap landing after a rebuild", Moment::SwapInFlight, Change::Rebuild},
        {"house held during a city change", Moment::HeldByTheFinger, Change::OtherCity},
        {"house flying home during a city change", Moment::FlyingHome, Change::OtherCity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBoard({{0, Open(2)}, {3, Open(5)}});
        StartGame();
        // Kept from before the change, because CityNow() then returns the new city.
        City& left = CityNow();
        switch (c.moment) {
            // The false makes Drag return with the swap still in the air.
            case Moment::SwapInFlight: Drag(SlotPath(0), SlotPath(3), false); break;
            case Moment::HeldByTheFinger: Hold(0, 3); break;
            case Moment::FlyingHome:
                Press(0);
                Release(0);
                break;
        }
        // Without a house in the air the case would pass and prove nothing.
        ASSERT_GT(ViewsOffTheirTanks(), 0);

        if (c.change == Change::OtherCity) CityManager::Instance().ChangeCity("Guangzhou");
        else CityManager::Instance().Rebuild();
        const std::string nowCity = CityManager::Instance().currentCityName();
        // The records right after the change, with 0 for an empty tank. A late landing would show
        // up as a difference from this list.
        std::vector<int32_t> before;
        for (const BuildingPtr& b : CityNow().buildings) before.push_back(b ? b->id : 0);
        // The finger is still down in this case alone, so its release falls on the new city's
        // board.
        if (c.moment == Moment::HeldByTheFinger) Release(3);
        Seconds(0.5f);

        EXPECT_EQ(ViewsOffTheirTanks(), 0);
        EXPECT_EQ(CityManager::Instance().currentCityName(), nowCity);
        for (size_t i = 0; i < before.size(); ++i) {
            const BuildingPtr& b = CityNow().buildings[i];
            EXPECT_EQ(b ? b->id : 0, before[i]) << "tank " << i;
            // Every view on the board shows the record of its own tank.
            if (MergeHouse* h = HouseAt(static_cast<int>(i))) {
                // An empty record gives -1 here, so a view left standing on an empty tank fails.
                EXPECT_EQ(h->id(), b ? b->id : -1) << "tank " << i;
            }
        }
        // A rebuild works on the current city itself, so there is no city left behind to compare.
        if (c.change == Change::OtherCity) {
            // The city that was left keeps both houses where they stood.
            EXPECT_EQ(left.buildings[0]->id, kFish + 2);
            EXPECT_EQ(left.buildings[3]->id, kFish + 5);
        }
        EXPECT_FALSE(MergeManager::instance->IsHouseSwapingOrMoving());
        EXPECT_FALSE(DragHandler::itemBeingDragged);
        // A moving mark left behind would keep that tank from counting as free.
        for (int i = 0; i < MainScene::kSlotCount; ++i) EXPECT_FALSE(Slot(i)->IsMoving()) << "tank " << i;
        StopGame();
    }
}

TEST_F(BoardFlightTest, APostcardChestTappedOnAFullBoardFreesItsTankForTheNextChest) {
    // Level 2 opens tanks 0-6: six houses and the postcard chest fill them.
    StoreBoard({{0, Open(1)}, {1, Open(2)}, {2, Open(3)}, {3, Open(4)},
                {4, Building(kFish + 1, false, ChestType::postcard)}, {5, Open(6)}, {6, Open(7)}}, 2);
    StartGame();
    HouseSpawner& spawner = *HouseSpawner::instance;
    // The spawner must start out blocked, otherwise its later release would prove nothing.
    ASSERT_TRUE(spawner.isGridFull);

    Tap(SlotPath(4));
    EXPECT_EQ(HouseAt(4), nullptr);
    EXPECT_TRUE(CityNow().IsEmpty(4));
    EXPECT_FALSE(spawner.isGridFull) << "the spawner saw the tank free as soon as the chest was used";
    // Puts the timer just past the spawn time, so the next chest is due within the following
    // frames.
    spawner.timer = HouseSpawner::kSpawnAt + 0.1f;
    Seconds(0.3f);
    ASSERT_NE(HouseAt(4), nullptr) << "the next chest lands without waiting for another board event";
    EXPECT_TRUE(spawner.isGridFull);
}

}  // namespace
