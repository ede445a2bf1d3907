// Loading the building table: read, split, convert and bind 80 rows.
#include <benchmark/benchmark.h>

#include "engine/resources/Resources.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"

static void BM_LoadBuildingTable(benchmark::State& state) {
    const std::optional<std::string> text = eng::Resources::LoadText("CSV/building");
    if (!text) {
        state.SkipWithError("CSV/building not found");
        return;
    }
    StaticDataManager::SetTextLoader([&](std::string_view) { return text; });
    for (auto _ : state) {
        StaticDataManager reg;
        benchmark::DoNotOptimize(&reg.LoadCSV<BuildingSData>("building"));
    }
    StaticDataManager::SetTextLoader(nullptr);
}
BENCHMARK(BM_LoadBuildingTable)->Unit(benchmark::kMicrosecond);
