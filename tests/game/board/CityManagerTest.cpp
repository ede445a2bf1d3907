#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/board/BuildingStackManager.h"
#include "game/board/CityRecord.h"
#include "game/core/EventArgs.h"
#include "game/core/EventDefine.h"
#include "game/data/GameDataHooks.h"
#include "tests/game/board/CityTestFixture.h"

namespace {

using citytest::CityFixture;

// Records what is published under the given names, in order; `during` runs inside each dispatch.
class Bus {
public:
    struct Seen {
        std::string name;
        void* sender;
        int seconds;  // ChangeCityTimeArgs, else -1
        const BuildingSData* building;  // MergeDiscoverArgs, else null
    };

    explicit Bus(std::vector<std::string_view> names) {
        for (auto n : names) {
            subs_.push_back(std::make_unique<Sub>(Sub{this, std::string(n)}));
            EventManager::Instance().AddEventListener(n, subs_.back().get(), &Sub::Handle);
        }
    }
    ~Bus() {
        for (auto& sub : subs_) EventManager::Instance().RemoveEventListener(sub->name, sub.get(), &Sub::Handle);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Seen& s : order) out.push_back(s.name);
        return out;
    }

    std::vector<Seen> order;
    std::function<void()> during;

private:
    struct Sub {
        Bus* bus;
        std::string name;
        void Handle(void* sender, EventArgs* args) {
            Seen s{name, sender, -1, nullptr};
            if (auto* c = dynamic_cast<ChangeCityTimeArgs*>(args)) s.seconds = c->seconds;
            if (auto* d = dynamic_cast<MergeDiscoverArgs*>(args)) s.building = d->building;
            bus->order.push_back(s);
            if (bus->during) bus->during();
        }
    };
    std::vector<std::unique_ptr<Sub>> subs_;
};

const std::string kShanghaiKey = "ShanghaiCURRENT_CITY_DATA";

TEST_F(CityFixture, FirstRunStartsShanghaiWithTwoPackedGuideChests) {
    CityManager& m = Manager();
    EXPECT_TRUE(m.inited());
    EXPECT_EQ(m.currentCityName(), "Shanghai");
    const City& c = m.currentCity();
    EXPECT_TRUE(c.IsEmpty(0));
    for (int slot : {1, 2}) {
        const BuildingPtr& b = c.buildings[static_cast<size_t>(slot)];
        ASSERT_TRUE(b) << slot;
        EXPECT_EQ(b->id, 10001);
        EXPECT_FALSE(b->isUnpacked);
        EXPECT_EQ(b->type, ChestType::normal);
    }
    for (int slot = 3; slot < City::SLOT_COUNT; ++slot) EXPECT_TRUE(c.IsEmpty(slot)) << slot;
    EXPECT_EQ(store.GetInt("IS_CITY_PURCHASEDShanghai"), 1);
    EXPECT_TRUE(m.isCityPurchased("Shanghai"));
    EXPECT_FALSE(m.isCityPurchased("Guangzhou"));
    EXPECT_EQ(m.defaultId(), 10001);
    EXPECT_EQ(m.GetMaxBuildingLevel(), 0);
    EXPECT_EQ(c.discoverRebuild, 0);  // recomputed from the board: nothing open yet
    EXPECT_EQ(m.GetIncrease(), 0);
    EXPECT_EQ(CountLogs("GetCity return {\"exp\":0,"), 1);

    // Nothing is written until something changes (or a save is forced).
    m.Save(false);
    EXPECT_FALSE(store.HasKey(kShanghaiKey));
    EXPECT_EQ(store.flushes, 0);
}

TEST_F(CityFixture, SaveWritesOnlyWhenDirtyAndFlushes) {
    CityManager& m = Manager();
    m.AddExp(7);
    EXPECT_TRUE(m.shouldSave());
    m.Save(false);
    EXPECT_FALSE(m.shouldSave());
    ASSERT_TRUE(store.HasKey(kShanghaiKey));
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(*store.GetString(kShanghaiKey), CityRecord::ToJson(m.currentCity()));

    m.Save(false);  // clean: nothing to do
    EXPECT_EQ(store.flushes, 1);
    m.Save(true);
    EXPECT_EQ(store.flushes, 2);
}

TEST_F(CityFixture, StoredCityIsLoadedBackAfterARestart) {
    {
        CityManager& m = Manager();
        m.SetBuilding(0, House(10005));
        m.SetLevel(4);
        m.AddExp(1000);
        m.Save(false);
        m.Dispose();
        CityManager::ResetForTests();
    }
    CityManager& m = Manager();
    EXPECT_EQ(m.currentCity().buildings[0]->id, 10005);
    EXPECT_EQ(m.currentCity().level, 4);
    EXPECT_EQ(m.GetExp(), 1000);
    EXPECT_EQ(m.currentCity().discoverRebuild, 5);
    EXPECT_EQ(m.currentCity().buildings[1]->id, 10001);
}

// The first-run board has nothing open, so its record says it has discovered nothing yet; it must read
// back as it was written, without a repair that would push a kept copy of a damaged record aside.
TEST_F(CityFixture, ANewGamesFirstSaveReadsBackCleanAndLeavesKeptCopiesAlone) {
    const std::string kept = CityManager::CityDataBackupKey("Shanghai");
    store.SetString(kept, "KEPT");
    Manager().Save(true);
    ASSERT_TRUE(store.HasKey(kShanghaiKey));
    Manager().Dispose();
    CityManager::ResetForTests();
    logs.clear();
    EXPECT_EQ(Manager().currentCity().discoverRebuild, 0);
    EXPECT_EQ(CountLogs("repaired"), 0);
    EXPECT_EQ(store.GetString(kept), "KEPT");
    EXPECT_FALSE(store.HasKey(PersistenDataHelper::KeptCopyKey(kShanghaiKey, 2)));
}

TEST_F(CityFixture, UnreadableRecordIsKeptAsideAndANewCityStarts) {
    const std::string bad = "{\"exp\":12,\"buildings\":[{\"id\":10003";  // cut off mid-write
    store.SetString(kShanghaiKey, bad);
    CityManager& m = Manager();
    EXPECT_EQ(m.currentCity().buildings[1]->id, 10001);
    EXPECT_EQ(m.GetExp(), 0);
    EXPECT_EQ(store.GetString(CityManager::CityDataBackupKey("Shanghai")), bad);
    // The new city replaced the bad text, so the next start does not trip over it again.
    const std::string stored = store.GetString(kShanghaiKey).value_or("");
    EXPECT_TRUE(CityRecord::FromJson(stored, City{}).parsed);
    EXPECT_NE(stored.find(R"({"id":10001,"isUnpacked":false,"type":0})"), std::string::npos);
    EXPECT_EQ(CountLogs("does not parse"), 1);
}

// Records that are not a city, or not text at all: each is kept under the backup key with one log line,
// and a new city starts.
TEST_F(CityFixture, RecordsThatAreNotACityAreKeptAsideBeforeANewCityStarts) {
    const std::string backupKey = CityManager::CityDataBackupKey("Shanghai");
    for (const char* text : {"{}", R"({"buildings":5})", R"({"level":4})", "[]"}) {
        store.mem.DeleteAll();
        logs.clear();
        store.SetString(kShanghaiKey, text);
        EXPECT_EQ(Manager().currentCity().buildings[1]->id, 10001) << text;
        EXPECT_EQ(store.GetString(backupKey), text);
        EXPECT_EQ(CountLogs("kept under " + backupKey), 1) << text;
        Manager().Dispose();
        CityManager::ResetForTests();
    }
    store.mem.DeleteAll();
    store.SetInt(kShanghaiKey, 77);  // a value of the wrong stored type
    EXPECT_EQ(Manager().currentCity().buildings[1]->id, 10001);
    EXPECT_EQ(store.GetInt(backupKey), 77);
    EXPECT_TRUE(CityRecord::FromJson(store.GetString(kShanghaiKey).value_or(""), City{}).isCity);
}

TEST_F(CityFixture, OutOfRangeMembersAreClampedAndHousesInLockedSlotsMoveToOpenOnes) {
    // Level 3 opens slots 0..7. Slot 20 (opens at level 16) and slot 24 hold houses.
    std::string slots;
    for (int i = 0; i < City::SLOT_COUNT; ++i) {
        const int id = i == 20 ? 10005 : i == 24 ? 10006 : i < 7 ? 10001 : 0;
        slots += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"isUnpacked":true,"type":0})";
    }
    const std::string text = R"({"level":3,"discover":2147483647,"rebuildCount":-4,"buildings":[)" + slots + "]}";
    store.SetString(kShanghaiKey, text);
    const City& c = Manager().currentCity();
    EXPECT_EQ(c.discover, 40);  // the table's last level of the city
    EXPECT_EQ(c.rebuildCount, 0);
    EXPECT_EQ(store.GetString(CityManager::CityDataBackupKey("Shanghai")), text);
    EXPECT_EQ(c.buildings[7]->id, 10005);  // the one free open slot
    EXPECT_TRUE(c.IsEmpty(20));
    EXPECT_TRUE(c.IsEmpty(24));
    // The board was then full: the other house waits on the pending stack.
    EXPECT_EQ(BuildingStackManager::Instance().SHBuildingStack, (std::vector<int32_t>{10006}));
    BuildingStackManager::Instance().SHBuildingStack.clear();
}

TEST_F(CityFixture, OlderRecordIsCompletedPaddedAndCleaned) {
    std::string got;
    for (int i = 0; i < 40; ++i) got += (i ? "," : "") + std::to_string(i + 1);
    store.SetString(kShanghaiKey, R"({"exp":50,"level":3,"buildings":[{"id":10004,"isUnpacked":true,"type":0},)"
                                  R"({"id":99999,"isUnpacked":true,"type":0},{"id":10002,"isUnpacked":false,"type":1}],)"
                                  R"("BuildingGot":[)" + got + "]}");
    CityManager& m = Manager();
    const City& c = m.currentCity();
    EXPECT_EQ(c.exp, 50);
    EXPECT_EQ(c.level, 3);
    EXPECT_EQ(c.spawnLevel, 1);  // missing: the new-city value
    EXPECT_EQ(c.discover, 1);
    EXPECT_EQ(c.buildings[0]->id, 10004);
    EXPECT_TRUE(c.IsEmpty(1));  // id without a table row
    EXPECT_EQ(c.buildings[2]->type, ChestType::mystery);
    for (int i = 3; i < City::SLOT_COUNT; ++i) EXPECT_TRUE(c.IsEmpty(i)) << i;
    ASSERT_EQ(c.BuildingGot.size(), 50u);
    EXPECT_EQ(c.BuildingGot[39], 40);
    for (size_t i = 40; i < 50; ++i) EXPECT_EQ(c.BuildingGot[i], 0);
    EXPECT_EQ(CountLogs("UpgradeBuildingGotSize, now=40, new=50"), 1);
    EXPECT_EQ(CountLogs("99999"), 1);
    EXPECT_EQ(m.GetMaxBuildingLevel(), 4);
}

TEST_F(CityFixture, IncreaseSumsTheOpenHousesPerSecond) {
    struct Case {
        std::vector<BuildingPtr> board;
        int64_t expected;
    };
    const Case cases[] = {
        {{House(10001)}, 2},
        {{House(10002)}, 4},
        {{House(10030)}, 1089419392},  // 2723548416 per cycle, over 2.5 in float32
        {{House(10031)}, 2179928064},  // 5449820160 per cycle
        {{House(10001), House(10002), House(10001)}, 8},
        {{House(10005, false), House(10001, true, ChestType::mystery), House(0, true)}, 2},
    };
    CityManager& m = Manager();
    for (const Case& c : cases) {
        for (int i = 0; i < City::SLOT_COUNT; ++i) m.SetBuilding(i, nullptr);
        for (size_t i = 0; i < c.board.size(); ++i) m.SetBuilding(static_cast<int>(i), c.board[i]);
        EXPECT_EQ(m.GetIncrease(), c.expected) << c.board.size();
        EXPECT_EQ(GameDataHooks::Get().Income(), c.expected);  // what the data lookups see
    }
}

TEST_F(CityFixture, FindSameTwoBuildingIndexPicksTheFirstPair) {
    struct Case {
        std::vector<BuildingPtr> board;
        std::array<int32_t, 2> expected;
    };
    const int A = 10003, B = 10007, Top = 10040;
    const Case cases[] = {
        {{House(A), House(B), House(A)}, {0, 2}},
        {{House(A), House(B), House(B)}, {1, 2}},
        {{House(A), House(B)}, {1, -1}},
        {{House(A), nullptr, House(A, false), House(A)}, {0, 3}},  // the packed chest is no partner
        {{House(Top), House(Top)}, {0, -1}},                        // the last level cannot merge
        {{}, {0, -1}},
    };
    CityManager& m = Manager();
    for (size_t n = 0; n < std::size(cases); ++n) {
        for (int i = 0; i < City::SLOT_COUNT; ++i) m.SetBuilding(i, nullptr);
        for (size_t i = 0; i < cases[n].board.size(); ++i) m.SetBuilding(static_cast<int>(i), cases[n].board[i]);
        EXPECT_EQ(m.FindSameTwoBuildingIndex(), cases[n].expected) << "case " << n;
    }
}

TEST_F(CityFixture, SlotOperationsIgnoreBadIndicesAndMarkChanges) {
    CityManager& m = Manager();
    m.SetBuilding(3, House(10003));
    m.SetBuilding(5, House(10005));
    m.Save(false);

    m.MoveBuilding(3, 3);
    m.SwapBuilding(-1, 2);
    m.SwapBuilding(2, 25);
    m.MoveBuilding(30, 1);
    m.SetBuilding(25, House(10001));
    m.SetBuilding(-1, House(10001));
    EXPECT_FALSE(m.shouldSave());

    const BuildingPtr five = m.currentCity().buildings[5];
    m.SwapBuilding(3, 5);
    EXPECT_EQ(m.currentCity().buildings[3], five);  // the same object moves, the view keeps it
    EXPECT_EQ(m.currentCity().buildings[5]->id, 10003);
    m.MoveBuilding(3, 5);  // whatever was at the target is dropped
    EXPECT_TRUE(m.currentCity().IsEmpty(3));
    EXPECT_EQ(m.currentCity().buildings[5], five);
    EXPECT_TRUE(m.shouldSave());
}

TEST_F(CityFixture, OpenedChestsAreCountedByType) {
    struct Case {
        ChestType type;
        bool isInitBox;
        int openNormal, openMystery, gotLevel3;
    };
    const Case cases[] = {
        {ChestType::normal, false, 1, 0, 1},   {ChestType::normal, true, 0, 0, 0},
        {ChestType::mystery, false, 0, 1, 0},  {ChestType::free, true, 0, 1, 0},
        {ChestType::postcard, false, 0, 0, 0}, {ChestType::goldenEgg, false, 0, 0, 0},
    };
    CityManager& m = Manager();
    for (const Case& c : cases) {
        City& city = m.currentCity();
        city.openNormal = city.openMystery = 0;
        city.BuildingGot.assign(50, 0);
        m.OpenChest(Building(10003, true, c.type), c.isInitBox);
        EXPECT_EQ(city.openNormal, c.openNormal) << static_cast<int>(c.type);
        EXPECT_EQ(city.openMystery, c.openMystery) << static_cast<int>(c.type);
        EXPECT_EQ(city.BuildingGot[2], c.gotLevel3) << static_cast<int>(c.type);
    }
    m.Merge(4);
    m.GotBuilding(0);   // no such level: ignored
    m.GotBuilding(51);  // beyond the list: ignored
    EXPECT_EQ(m.currentCity().mergeCount, 1);
    EXPECT_EQ(m.currentCity().BuildingGot[3], 1);
}

TEST_F(CityFixture, DiscoveryPublishesOnlyNewLevels) {
    CityManager& m = Manager();
    m.currentCity().discoverRebuild = 5;
    m.currentCity().discover = 8;
    Bus bus({EventDefine::MergeDiscover, EventDefine::MergeRebuildDiscover});

    EXPECT_FALSE(m.BuildingLevelUp(Row(10005), 5));
    EXPECT_TRUE(bus.order.empty());

    EXPECT_TRUE(m.BuildingLevelUp(Row(10006), 6));
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"Merge::Discover", "Merge::RebuildDiscover"}));
    EXPECT_EQ(bus.order[0].sender, &m);
    EXPECT_EQ(bus.order[0].building, Row(10006));
    EXPECT_EQ(m.currentCity().discoverRebuild, 6);
    EXPECT_EQ(m.currentCity().discover, 8);

    EXPECT_TRUE(m.BuildingLevelUp(Row(10009), 9));
    EXPECT_EQ(m.currentCity().discover, 9);
}

TEST_F(CityFixture, SpawnLevelRowIsFreshDuringTheEvent) {
    CityManager& m = Manager();
    m.SetBuilding(0, House(10001));
    ASSERT_EQ(m.GetDefaultSpawnStaticData(), Row(10001));
    Bus bus({EventDefine::SpawnLevelChange});
    const BuildingSData* seen = nullptr;
    bus.during = [&] { seen = m.GetDefaultSpawnStaticData(); };
    m.SetSpawnLevel(2);
    EXPECT_EQ(seen, Row(10002));
    EXPECT_EQ(m.currentCity().spawnLevel, 2);
    m.SetSpawnLevel(41);  // no such row: none, and callers do nothing
    EXPECT_EQ(m.GetDefaultSpawnStaticData(), nullptr);
}

TEST_F(CityFixture, ChangingCitySavesLeavesATraceAndReportsTimeAway) {
    CityManager& m = Manager();
    m.SetFreeSlotCountProvider([] { return 7; });
    City* shanghai = &m.currentCity();
    m.SetBuilding(0, House(10004));
    Bus bus({EventDefine::CityChange});
    const BuildingSData* spawnRowDuringEvent = nullptr;
    bus.during = [&] { spawnRowDuringEvent = m.GetDefaultSpawnStaticData(); };
    ASSERT_EQ(m.GetDefaultSpawnStaticData(), Row(10001));

    m.ChangeCity("Guangzhou");
    EXPECT_EQ(m.currentCityName(), "Guangzhou");
    EXPECT_EQ(store.GetString("CURRENT_CITY"), "Guangzhou");
    ASSERT_TRUE(store.HasKey(kShanghaiKey));
    EXPECT_NE(store.GetString(kShanghaiKey)->find(R"({"id":10004,"isUnpacked":true,"type":0})"), std::string::npos);
    EXPECT_EQ(store.flushes, 2);  // the old city's record, then the switch itself
    EXPECT_TRUE(store.HasKey("LAST_STOP_TIMEShanghai"));
    EXPECT_EQ(store.GetInt("FREE_ITEM_SLOT_BEFORE_CITY_CHANGEShanghai"), 7);
    EXPECT_EQ(m.currentCity().buildings[1]->id, 20001);
    EXPECT_TRUE(m.isCityPurchased("Guangzhou"));
    ASSERT_EQ(bus.order.size(), 1u);
    EXPECT_EQ(bus.order[0].seconds, 0);
    EXPECT_EQ(bus.order[0].sender, nullptr);
    EXPECT_EQ(spawnRowDuringEvent, Row(20001));  // the new city's row, not the cached one

    eng::WallClock::Advance(90'700);
    m.ChangeCity("Shanghai");
    EXPECT_EQ(&m.currentCity(), shanghai);  // the same record object as before
    ASSERT_EQ(bus.order.size(), 2u);
    EXPECT_EQ(bus.order[1].seconds, 90);

    // Changing to the current city, or to no name, does nothing.
    const int flushes = store.flushes;
    m.ChangeCity("Shanghai");
    m.ChangeCity("");
    EXPECT_EQ(bus.order.size(), 2u);
    EXPECT_EQ(store.flushes, flushes);
}

TEST_F(CityFixture, RedDotWhenTheTimerWouldHaveFilledTheOtherBoard) {
    CityManager& m = Manager();
    EXPECT_FALSE(m.shouldShowRedDot("Guangzhou"));  // never left
    EXPECT_EQ(m.getFreeSlotCountBeforeCityChange("Guangzhou"), -1);
    EXPECT_FALSE(store.HasKey("FREE_ITEM_SLOT_BEFORE_CITY_CHANGEGuangzhou"));  // asking stored nothing

    m.SetFreeSlotCountProvider([] { return 3; });
    m.SetChestIntervalProvider([] { return 10.f; });
    m.ChangeCity("Guangzhou");
    m.ChangeCity("Shanghai");
    EXPECT_FALSE(m.shouldShowRedDot("Shanghai"));  // the current city
    EXPECT_EQ(m.getFreeSlotCountBeforeCityChange("Guangzhou"), 3);
    eng::WallClock::Advance(29'999);
    EXPECT_FALSE(m.shouldShowRedDot("Guangzhou"));
    eng::WallClock::Advance(1);
    EXPECT_TRUE(m.shouldShowRedDot("Guangzhou"));
    m.SetChestIntervalProvider([] { return 0.f; });  // broken interval: the default, no division by zero
    EXPECT_TRUE(m.shouldShowRedDot("Guangzhou"));
}

TEST_F(CityFixture, RebuildRunsTheResetsInOrderAfterSavingTheResetCity) {
    CityManager& m = Manager();
    m.SetBuilding(0, House(10009));
    m.SetSpawnLevel(3);
    m.currentCity().discover = 9;
    ASSERT_EQ(m.GetDefaultSpawnStaticData(), Row(10003));

    std::vector<std::string> ran;
    std::string storedAtShopStep;
    int flushesAtShopStep = -1;
    using Step = CityManager::RebuildStep;
    // Registered out of order on purpose.
    m.RegisterRebuildStep(Step::DailyTasks, "daily tasks", [&] { ran.push_back("daily tasks"); });
    m.RegisterRebuildStep(Step::Quests, "quests", [&] { ran.push_back("quests"); });
    m.RegisterRebuildStep(Step::Shop, "shop", [&] {
        ran.push_back("shop");
        storedAtShopStep = store.GetString(kShanghaiKey).value_or("");
        flushesAtShopStep = store.flushes;
    });
    m.RegisterRebuildStep(Step::Achievements, "achievements", [&] { ran.push_back("achievements"); });
    m.RegisterRebuildStep(Step::Coins, "coins", [&] {
        ran.push_back("coins");
        store.SetString("ShanghaiCOINS", "0");
    });
    m.RegisterRebuildStep(Step::ADSlotLevel, "ad slot", [&] { ran.push_back("ad slot"); });
    m.RegisterRebuildStep(Step::Buffs, "buffs", [&] { ran.push_back("buffs"); });
    Bus bus({EventDefine::CityChange});

    m.Rebuild();
    EXPECT_EQ(ran, (std::vector<std::string>{"coins", "shop", "buffs", "ad slot", "achievements", "quests",
                                             "daily tasks"}));
    EXPECT_EQ(storedAtShopStep, CityRecord::ToJson(m.currentCity()));
    EXPECT_GE(flushesAtShopStep, 1);
    EXPECT_EQ(m.currentCity().discover, 9);
    EXPECT_EQ(m.currentCity().rebuildCount, 1);
    EXPECT_TRUE(m.currentCity().IsEmpty(0));
    EXPECT_EQ(m.GetDefaultSpawnStaticData(), Row(10001));  // back at spawn level 1
    ASSERT_EQ(bus.order.size(), 1u);
    EXPECT_EQ(bus.order[0].seconds, 20);

    // A step left out still leaves the others in order.
    ran.clear();
    m.UnregisterRebuildStep(Step::Shop);
    m.Rebuild();
    EXPECT_EQ(ran.size(), 6u);
    EXPECT_EQ(m.currentCity().rebuildCount, 2);
}

TEST_F(CityFixture, CompletedVideosAreCounted) {
    CityManager& m = Manager();
    EventManager::Instance().DispatchEvent(EventDefine::ADVideoComplete);
    EXPECT_EQ(store.GetInt("video_level"), 1);
    EventManager::Instance().DispatchEvent(EventDefine::ADVideoComplete);
    EXPECT_EQ(store.GetInt("video_level"), 2);
    EXPECT_EQ(m.currentCity().watchVideoCount, 2);
    m.Dispose();
    EventManager::Instance().DispatchEvent(EventDefine::ADVideoComplete);
    EXPECT_EQ(m.currentCity().watchVideoCount, 2);
}

TEST_F(CityFixture, MysteryCeilingAndDefaults) {
    CityManager& m = Manager();
    m.currentCity().discoverRebuild = 11;
    EXPECT_EQ(m.GetMaxMysteryLevel(), 11);
    m.currentCity().discoverRebuild = 12;
    EXPECT_EQ(m.GetMaxMysteryLevel(), 9);
    m.SetMysteryLimitProviders([] { return 15; }, [] { return 5; });
    EXPECT_EQ(m.GetMaxMysteryLevel(), 12);
    m.currentCity().discoverRebuild = 20;
    EXPECT_EQ(m.GetMaxMysteryLevel(), 15);

    const BuildingPtr b = m.GetDefaultBuilding();
    EXPECT_EQ(b->id, 10001);
    EXPECT_FALSE(b->isUnpacked);
    EXPECT_EQ(m.GetGuideBuilding("Guangzhou")->id, 20001);
    EXPECT_FALSE(m.CanSpwanGoldenEgg());
}

TEST_F(CityFixture, BuildingCachesItsRowAndUpgrades) {
    Building b(10039, true, ChestType::normal);
    EXPECT_EQ(b.staticData(), Row(10039));
    EXPECT_TRUE(b.Upgrade());
    EXPECT_EQ(b.id, 10040);
    EXPECT_EQ(b.staticData(), Row(10040));
    EXPECT_FALSE(b.Upgrade());  // the last level
    b.id = 10002;               // written directly, as the spawner does
    EXPECT_EQ(b.staticData(), Row(10002));
    b.SetID(12345);
    EXPECT_EQ(b.staticData(), nullptr);
    EXPECT_FALSE(b.Upgrade());
}

TEST_F(CityFixture, PendingStacksFollowTheCurrentCity) {
    CityManager& m = Manager();
    BuildingStackManager& stacks = BuildingStackManager::Instance();
    stacks.SHBuildingStack.clear();
    stacks.GZBuildingStack.clear();
    stacks.GetStack().push_back(10004);
    m.ChangeCity("Guangzhou");
    EXPECT_TRUE(stacks.GetStack().empty());
    stacks.GetStack().push_back(20002);
    EXPECT_EQ(stacks.SHBuildingStack, (std::vector<int32_t>{10004}));
    EXPECT_EQ(stacks.GZBuildingStack, (std::vector<int32_t>{20002}));
    stacks.SHBuildingStack.clear();
    stacks.GZBuildingStack.clear();
}

}  // namespace
