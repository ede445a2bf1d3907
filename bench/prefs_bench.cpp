// Cost of saving one city record: SetString of a 3 KB JSON text and the Flush that commits it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePrefStore.h"

namespace {

std::string BenchPath() {
    auto dir = std::filesystem::temp_directory_path() / "finmerry-prefs-bench";
    std::filesystem::create_directories(dir);
    auto path = dir / "prefs.sqlite3";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

std::string CityRecord(int n) {
    std::string s = "{\"cityName\":\"Shanghai\",\"buildings\":[";
    while (s.size() < 3000) s += "{\"id\":" + std::to_string(n++ % 40) + ",\"level\":3,\"slot\":7},";
    s.back() = ']';
    return s + "}";
}

void BM_SetStringAndFlush3KB(benchmark::State& state) {
    eng::SqlitePrefStore store(BenchPath());
    // A realistic store: a few hundred small keys beside the record.
    for (int i = 0; i < 300; ++i) store.SetInt("KEY_" + std::to_string(i), i);
    store.Flush();
    int n = 0;
    for (auto _ : state) {
        store.SetString("ShanghaiCURRENT_CITY_DATA", CityRecord(n++));
        benchmark::DoNotOptimize(store.Flush());
    }
    state.SetBytesProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_SetStringAndFlush3KB)->Unit(benchmark::kMicrosecond);

}  // namespace
