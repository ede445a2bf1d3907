// The saves the game makes while it plays: one flush that carries the coins and the city record together
// (a sale), and pruning the usage event store down to its bound (at start and once an hour, off the
// frame thread).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/board/CityManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/UsageEventStore.h"

namespace {

std::string FreshPath(const char* folder, const char* file) {
    auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

// A sale as the game does it: a house off the board, its price on the balance, then the coin manager's
// flush, which writes the changed city record in the same transaction.
void BM_FlushCoinsAndCity(benchmark::State& state) {
    eng::SqlitePrefStore store(FreshPath("finmerry-saves-bench", "prefs.sqlite3"));
    PersistenDataHelper::SetStore(&store);
    for (int i = 0; i < 300; ++i) store.SetInt("KEY_" + std::to_string(i), i);
    CityManager& city = CityManager::Instance();
    for (int i = 0; i < 20; ++i) city.SetBuilding(i, std::make_shared<Building>(10001 + i % 10, true, ChestType::normal));
    PersistenDataHelper::Save();
    int64_t coins = 1000;
    int slot = 0;
    for (auto _ : state) {
        city.SetBuilding(slot, slot % 2 ? nullptr : std::make_shared<Building>(10003, true, ChestType::normal));
        slot = (slot + 1) % 20;
        PersistenDataHelper::SetInt64("ShanghaiCOINS", coins += 37);
        benchmark::DoNotOptimize(PersistenDataHelper::Save());
    }
    // The city state is a process-wide manager: it goes with the store, or the next benchmark would
    // find this board.
    city.Dispose();
    CityManager::ResetForTests();
    PersistenDataHelper::SetStore(nullptr);
}

// Pruning a store of 100,000 rows whose older 50,000 are past the 30 days (what the thread beside the
// game does at start after a long break, in batches of 1,000 rows).
void BM_PruneEventStore50k(benchmark::State& state) {
    const int64_t now = eng::WallClock::NowMs(), day = 24LL * 3600 * 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FreshPath("finmerry-events-bench", "events.sqlite3");
        UsageEventStore store;
        store.Open(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        const std::string fill =
            "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 99999)"
            " INSERT INTO events(time_ms, op, path, params, detail) SELECT " +
            std::to_string(now - day) + " + x - CASE WHEN x < 50000 THEN " + std::to_string(40 * day) +
            " ELSE 0 END, 'record', 'Marivane_Homepage_Show', json_object('record', x), '{}' FROM c";
        sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.Prune(now));
        state.PauseTiming();
        store.Close();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_FlushCoinsAndCity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PruneEventStore50k)->Unit(benchmark::kMillisecond)->Iterations(5);
