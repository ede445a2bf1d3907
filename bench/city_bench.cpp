// The city state's hot paths: the income of a full board (read by the income label, rewards and offline
// earnings) and saving the current city (serialise, store, flush) on the SQLite preference store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"

namespace {

// Only the building table, read from the shipped assets.
class BuildingTables : public StaticDataManager {
public:
    BuildingTables() : StaticDataManager(DeferInit{}) {
        Init();
        LoadCSV<BuildingSData>("building");
    }
};

std::string FreshStorePath() {
    auto dir = std::filesystem::temp_directory_path() / "finmerry-city-bench";
    std::filesystem::create_directories(dir);
    auto path = dir / "prefs.sqlite3";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// A CityManager over its own SQLite store with all 25 slots holding open houses of mixed levels.
class FullBoard {
public:
    FullBoard() : store_(FreshStorePath()) {
        eng::Log::SetStderrEnabled(false);
        tables_ = std::make_unique<BuildingTables>();
        StaticDataManager::SetMain(tables_.get());
        PersistenDataHelper::SetStore(&store_);
        CityManager& m = CityManager::Instance();
        for (int i = 0; i < City::SLOT_COUNT; ++i) {
            m.SetBuilding(i, std::make_shared<Building>(10001 + (i * 7) % 40, true, ChestType::normal));
        }
        m.currentCity().exp = 123456789;
        m.currentCity().timeOfDiscoverUp = 12.3f;
        m.Save(true);
    }
    ~FullBoard() {
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
        EventManager::Instance().Dispose();
        PersistenDataHelper::SetStore(nullptr);
        StaticDataManager::SetMain(nullptr);
        eng::Log::SetStderrEnabled(true);
    }

private:
    eng::SqlitePrefStore store_;
    std::unique_ptr<BuildingTables> tables_;
};

void BM_GetIncreaseFullBoard(benchmark::State& state) {
    FullBoard board;
    CityManager& m = CityManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(m.GetIncrease());
}
BENCHMARK(BM_GetIncreaseFullBoard)->Unit(benchmark::kNanosecond);

void BM_CityRecordToJson(benchmark::State& state) {
    FullBoard board;
    const City& city = CityManager::Instance().currentCity();
    for (auto _ : state) benchmark::DoNotOptimize(CityRecord::ToJson(city));
}
BENCHMARK(BM_CityRecordToJson)->Unit(benchmark::kMicrosecond);

void BM_CitySaveOnSqlite(benchmark::State& state) {
    FullBoard board;
    CityManager& m = CityManager::Instance();
    for (auto _ : state) {
        m.AddExp(1);  // a change, so the save is a real one
        m.Save(false);
    }
}
BENCHMARK(BM_CitySaveOnSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
