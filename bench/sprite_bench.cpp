// Sprite pictures: every SVG of the game loaded and made ready to draw, from nothing (rasterised) and from
// the picture cache (read back), as the first frames of a start do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"

namespace {

std::vector<std::string> GameSprites() {
    std::vector<std::string> paths;
    const std::filesystem::path root = eng::Resources::Root();
    for (auto& e : std::filesystem::recursive_directory_iterator(root / "Sprites"))
        if (e.path().extension() == ".svg")
            paths.push_back(std::filesystem::relative(e.path(), root).replace_extension().string());
    return paths;
}

std::string BenchCacheDir() { return (std::filesystem::temp_directory_path() / "finmerry-sprite-bench").string(); }

void LoadAll(const std::vector<std::string>& paths, benchmark::State& state) {
    eng::Resources::ClearCache();
    size_t bytes = 0;
    for (const std::string& p : paths)
        if (eng::SpritePtr s = eng::Resources::LoadSprite(p))
            if (const eng::Image* px = s->Pixels()) bytes += px->rgba.size();
    state.counters["megapixels"] = double(bytes) / 4e6;
}

void BM_SpritesCold(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    const auto paths = GameSprites();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(BenchCacheDir());
        eng::SpriteCache::SetDir(BenchCacheDir());
        state.ResumeTiming();
        LoadAll(paths, state);
    }
    state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_SpritesCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpritesFromCache(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    const auto paths = GameSprites();
    eng::SpriteCache::SetDir(BenchCacheDir());
    LoadAll(paths, state);  // fills the cache
    for (auto _ : state) LoadAll(paths, state);
    state.counters["pictures"] = double(paths.size());
    std::uintmax_t onDisk = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(BenchCacheDir()))
        if (e.is_regular_file()) onDisk += e.file_size();
    state.counters["cache_MB_on_disk"] = double(onDisk) / 1e6;
}
BENCHMARK(BM_SpritesFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
