#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/ChestButton.h"
#include "game/board/HouseSpawner.h"
#include "game/core/EventArgs.h"
#include "game/services/UsageEventStore.h"
#include "tests/game/services/TestSupport.h"
#include "tests/scene/SpawnerTestSupport.h"

namespace {

using spawnertest::SceneFixture;

class SpawnerTest : public SceneFixture {
protected:
    HouseSpawner& MakeSpawner() {
        eng::Node* container = engine->CreateNode("ChestButton");
        HouseSpawner* s = ChestButton::Build(container);
        s->board = board;
        engine->StepFixed(1);  // Start
        return *s;
    }
    int Houses() const {
        int n = 0;
        for (int i = 0; i < 25; ++i) n += CityManager::Instance().currentCity().IsEmpty(i) ? 0 : 1;
        return n;
    }
};

TEST_F(SpawnerTest, TimedChestsOfTheSpawnLevelArriveEveryIntervalLessHalfASecond) {
    city().spawnLevel = 3;
    HouseSpawner& s = MakeSpawner();
    EXPECT_EQ(s.timerText->text(), "10");
    const int before = Houses();

    const int first = RunUntil([&] { return Houses() > before; }, 2000);
    EXPECT_NEAR(first / 60.0, 9.5, 0.05);
    const int second = RunUntil([&] { return Houses() > before + 1; }, 2000);
    EXPECT_NEAR(second / 60.0, 9.5, 0.05);
    for (int slot : board->views) {
        const Building& b = *city().buildings[static_cast<size_t>(slot)];
        EXPECT_EQ(b.id, 10003);
        EXPECT_EQ(b.type, ChestType::normal);
        EXPECT_FALSE(b.isUnpacked);
    }
    // Slot 0 first (1 and 2 hold the guide chests), then 3.
    EXPECT_EQ(board->views, (std::vector<int>{0, 3}));
}

TEST_F(SpawnerTest, FasterBoxBuffShortensTheIntervalAndRaisesTheLevel) {
    HouseSpawnerLinks::Current().hasFasterBoxBuff = [] { return true; };
    HouseSpawner& s = MakeSpawner();
    EXPECT_FLOAT_EQ(s.timer, 5.f - 1.f / 60.f);
    const int frames = RunUntil([&] { return !board->views.empty(); }, 2000);
    EXPECT_NEAR(frames / 60.0 + 1.0 / 60.0, 4.5, 0.05);
    EXPECT_EQ(city().buildings[0]->id, 10002);
}

TEST_F(SpawnerTest, CatchUpTurnsTimeAwayIntoChestsUpToTheFreeTanks) {
    HouseSpawner& s = MakeSpawner();
    EXPECT_EQ(s.CatchUpCount(95, 4), 4);
    EXPECT_EQ(s.CatchUpCount(95, 20), 9);
    EXPECT_EQ(s.CatchUpCount(9, 20), 0);

    board->gridLevel = 20;  // 25 tanks, 23 free
    ReOpenGameArgs args;
    args.seconds = 95;
    EventManager::Instance().DispatchEvent(EventDefine::ReOpenGame, nullptr, &args);
    engine->StepFixed(30);
    EXPECT_TRUE(board->views.empty());  // waits a second first
    engine->StepFixed(31);
    EXPECT_EQ(board->views.size(), 9u);
}

TEST_F(SpawnerTest, RebuildCatchUpYieldsTwoChestsAndTheTutorialBlocksReopening) {
    MakeSpawner();
    CityManager::Instance().Rebuild();  // 20 seconds
    engine->StepFixed(61);
    EXPECT_EQ(board->views.size(), 2u);

    HouseSpawnerLinks::Current().tutorialPending = [] { return true; };
    ReOpenGameArgs args;
    args.seconds = 100;
    EventManager::Instance().DispatchEvent(EventDefine::ReOpenGame, nullptr, &args);
    engine->StepFixed(61);
    EXPECT_EQ(board->views.size(), 2u);
}

TEST_F(SpawnerTest, TurntableHouseWonOnAFullBoardLandsInTheFirstFrameATankFrees) {
    HouseSpawner& s = MakeSpawner();
    FillBoard();
    s.CheckGridState();
    UsageRecorder usage;
    EXPECT_FALSE(s.SpawnNewHouseDirect(10007, ChestType::normal, StatisticSource::TURNTABLE, SpawnSource::Time));
    EXPECT_EQ(BuildingStackManager::Instance().GetStack(), (std::vector<int32_t>{10007}));
    EXPECT_EQ(usage.Ops(), std::vector<std::string>{});  // waiting, not lost: no no-tank record

    engine->StepFixed(600);  // the timer stands still on a full board
    EXPECT_TRUE(board->views.empty());

    city().buildings[4] = nullptr;
    EventManager::Instance().DispatchEvent(EventDefine::SellBuilding);
    const float timer = s.timer;
    engine->StepFixed(1);
    ASSERT_EQ(board->views, std::vector<int>{4});
    EXPECT_EQ(city().buildings[4]->id, 10007);
    EXPECT_EQ(city().buildings[4]->type, ChestType::normal);
    EXPECT_TRUE(BuildingStackManager::Instance().GetStack().empty());
    EXPECT_FLOAT_EQ(s.timer, timer);  // draining frame: no timer step
}

TEST_F(SpawnerTest, WaitingHouseStaysWhileTanksAreInFlightAndUnknownIdsNeverLand) {
    HouseSpawner& s = MakeSpawner();
    board->inFlight = {0, 3, 4, 5};  // every free tank has a house moving into it
    BuildingStackManager::Instance().GetStack() = {99999, 10005};
    engine->StepFixed(3);
    EXPECT_EQ(BuildingStackManager::Instance().GetStack(), (std::vector<int32_t>{99999, 10005}));

    board->inFlight.clear();
    s.CheckGridState();
    engine->StepFixed(1);
    EXPECT_EQ(city().buildings[0]->id, 10005);
    engine->StepFixed(1);
    EXPECT_TRUE(BuildingStackManager::Instance().GetStack().empty());
    EXPECT_EQ(board->views.size(), 1u);  // the unknown id was dropped, not placed
    EXPECT_EQ(CountLogs("unknown id 99999"), 1);

    EXPECT_FALSE(s.SpawnNewHouseDirect(424242, ChestType::free, StatisticSource::DEFAULT, SpawnSource::Shop));
    EXPECT_EQ(board->views.size(), 1u);
}

TEST_F(SpawnerTest, ShopPurchaseOnAFullBoardShowsTheNoTankTip) {
    HouseSpawner& s = MakeSpawner();
    int tips = 0;
    HouseSpawnerLinks::Current().showNoSlotTip = [&] { ++tips; };
    FillBoard();
    UsageRecorder usage;
    EXPECT_FALSE(s.SpawnNewHouseDirect(10002, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Shop));
    EXPECT_FALSE(s.SpawnNewHouseDirect(10002, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time));
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(usage.Ops(), (std::vector<std::string>{"record Marivane_Nolandpop_Show", "record Marivane_Nolandpop_Show"}));
    EXPECT_TRUE(BuildingStackManager::Instance().GetStack().empty());
}

TEST_F(SpawnerTest, BoxShowCountsReachTheEventStoreAsPlainOnes) {
    NEXO::Instance().Usage().OpenStore(":memory:");
    HouseSpawner& s = MakeSpawner();
    ASSERT_TRUE(s.SpawnNewHouseDirect(10002, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time));
    ASSERT_TRUE(s.SpawnNewHouseDirect(10002, ChestType::free, StatisticSource::DEFAULT, SpawnSource::Time));
    ASSERT_TRUE(s.SpawnNewHouseDirect(10002, ChestType::mystery, StatisticSource::TURNTABLE, SpawnSource::Time));
    ASSERT_TRUE(s.SpawnNewHouseDirect(10002, ChestType::postcard, StatisticSource::HOME_PAGE, SpawnSource::Shop));

    UsageEventStore& events = NEXO::Instance().Usage().Store();
    const std::pair<const char*, size_t> expected[] = {{"Marivane_Homepage_Normal_Show", 1},
                                                       {"Marivane_Homepage_Free_Show", 1},
                                                       {"Marivane_Homepage_Mystery_Show", 1},
                                                       {"Marivane_Homepage_Any_Box_Show", 4}};
    for (const auto& [event, count] : expected) {
        const std::vector<UsageEventRow> rows = events.Query({std::string(event), std::nullopt});
        EXPECT_EQ(rows.size(), count) << event;
        for (const UsageEventRow& row : rows) EXPECT_EQ(row.params["record"], "1") << event << ": " << row.params.dump();
    }
    NEXO::Instance().Usage().CloseStore();
}

TEST_F(SpawnerTest, MysteryChestsNeedBestLevelFiveUnlessTheBetterBoxBuffSuppliesOne) {
    HouseSpawner& s = MakeSpawner();
    city().discoverRebuild = 4;
    int mystery = 0;
    for (int i = 0; i < 200; ++i) {
        s.CheckNextNewHouse();
        mystery += s.isNextMystery ? 1 : 0;
        EXPECT_EQ(s.level, 1);
    }
    EXPECT_EQ(mystery, 0);

    HouseSpawnerLinks::Current().hasBetterBoxBuff = [] { return true; };
    for (int i = 0; i < 200; ++i) {
        s.CheckNextNewHouse();
        mystery += s.isNextMystery ? 1 : 0;
    }
    EXPECT_GT(mystery, 60);
    EXPECT_LT(mystery, 140);
}

TEST_F(SpawnerTest, FirstMysteryLevelIsOneBelowTheBestThenDrawnFromTheTable) {
    HouseSpawner& s = MakeSpawner();
    city().discoverRebuild = 8;
    EXPECT_EQ(s.GetMysterySpawnLevel(), 7);
    EXPECT_EQ(store.GetInt(HouseSpawner::kFirstMysteryKey), 0);
    // Best level 8: the 5..10 group, one or two levels below.
    for (int i = 0; i < 50; ++i) {
        const int32_t l = s.GetMysterySpawnLevel();
        EXPECT_TRUE(l == 7 || l == 6) << l;
    }
    // Never below 3.
    city().discoverRebuild = 5;
    for (int i = 0; i < 50; ++i) EXPECT_GE(s.GetMysterySpawnLevel(), 3);
}

TEST_F(SpawnerTest, FirstMysteryDrawIsSpentEvenWhenTheChestIsNotPlaced) {
    HouseSpawner& s = MakeSpawner();
    city().discoverRebuild = 1;  // level 0 has no row
    s.SpawnFreeNewHouse();
    EXPECT_EQ(store.GetInt(HouseSpawner::kFirstMysteryKey), 0);
    ASSERT_EQ(board->views.size(), 1u);
    EXPECT_EQ(city().buildings[0]->type, ChestType::normal);  // fell back to a normal chest
}

TEST_F(SpawnerTest, ChestTapsShortenTheWaitAndAFullBoardOffersTheADTank) {
    HouseSpawner& s = MakeSpawner();
    const float start = s.timer;
    s.OnClickChest();
    s.OnClickChest();
    s.OnClickChest();
    EXPECT_FLOAT_EQ(s.timer, start - 3.f);

    FillBoard();
    s.CheckGridState();
    std::vector<int32_t> offered;
    struct Sub {
        std::vector<int32_t>* out;
        void On(void*, EventArgs* a) { out->push_back(dynamic_cast<GridUpgradeArgs*>(a)->index); }
    } sub{&offered};
    EventManager::Instance().AddEventListener(EventDefine::GridUpgradeClick, &sub, &Sub::On);

    ABTestHelper::Instance().Answers().SetOverride("GetNoSlotTipsType", 1);
    const float full = s.timer;
    s.OnClickChest();
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_FLOAT_EQ(s.timer, full);

    ABTestHelper::Instance().Answers().SetOverride("GetNoSlotTipsType", 3);
    s.OnClickChest();
    EXPECT_EQ(offered, std::vector<int32_t>{6});  // the tank of level 2

    board->gridLevel = 20;  // every tank open: nothing left to offer
    FillBoard();
    s.OnClickChest();
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_EQ(notices, std::vector<std::string>{"I'm sorry, master.|There aren't enough fishtank curtains."});
    EventManager::Instance().RemoveEventListener(EventDefine::GridUpgradeClick, &sub, &Sub::On);
}

TEST_F(SpawnerTest, FullBoardShowsTheLabelAndTheChestIntervalReachesTheCity) {
    HouseSpawner& s = MakeSpawner();
    s.timeToSpawnNewChest = 12.f;
    EXPECT_FLOAT_EQ(CityManager::Instance().ChestInterval(), 12.f);
    FillBoard();
    EventManager::Instance().DispatchEvent(EventDefine::MergeHouse);
    EXPECT_TRUE(s.isGridFull);
    EXPECT_TRUE(s.fullText->activeSelf());
    EXPECT_FALSE(s.countDownText->activeSelf());
}

// The features place houses through BoardHouses: it answers for the running spawner, and without one (another
// scene is loaded) places nothing and finds no tank free.
TEST_F(SpawnerTest, FeaturesPlaceHousesOnlyThroughARunningSpawner) {
    const int before = Houses();
    EXPECT_FALSE(BoardHouses::Running());
    EXPECT_FALSE(BoardHouses::HasFreeSlot());
    EXPECT_TRUE(BoardHouses::IsFull());
    EXPECT_FALSE(BoardHouses::Place(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time));
    EXPECT_EQ(BoardHouses::MysteryChestId(), 0);
    BoardHouses::PlaceFree();
    BoardHouses::PlaceMysteryChest();
    BoardHouses::CheckGridState();
    EXPECT_EQ(Houses(), before);

    HouseSpawner& s = MakeSpawner();
    EXPECT_TRUE(BoardHouses::Running());
    EXPECT_TRUE(BoardHouses::HasFreeSlot());
    EXPECT_TRUE(BoardHouses::Place(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time));
    BoardHouses::PlaceFree();
    EXPECT_EQ(Houses(), before + 2);

    FillBoard();
    BoardHouses::CheckGridState();
    EXPECT_TRUE(s.isGridFull);
    EXPECT_TRUE(BoardHouses::IsFull());
    EXPECT_FALSE(BoardHouses::HasFreeSlot());
    EXPECT_FALSE(BoardHouses::Place(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time));
}

}  // namespace
