// One frame of the real main scene with a full board of 25 open houses: the time of a frame (game logic,
// tweens and the draw list) and its heap allocations.
//   BM_MainSceneFrameFullBoard   houses paying out as in play; allocations of payout frames, of frames in
//                                which only the coin counter rolls or a label moves, and of the frames in
//                                which the autosave or the activity record came due are reported apart.
//   BM_MainSceneSteadyFrame      the same board between payouts (nothing pays, nothing rolls): the frame
//                                every idle moment costs; it must not allocate, nor must a frame that
//                                records a usage event (the idle hint starting, a gift offered), counted
//                                apart. One-off shows (a picture made, new glyphs, a feature guide coming
//                                or going) are counted apart as well: they allocate as a new screen does.
//   BM_HeadlessHourOfPlay        an hour of play on the board, with and without the draw list; `frame` is
//                                the time of one frame.
//   BM_ColdStartToFirstFrame     engine, main scene build and first frame, headless.
// Payouts and rolls should not allocate either once the board has run for a while: sounds, bounces, labels
// and the coin counter reuse what their first play made.
// Allocations are counted by interposing malloc, calloc and realloc in this executable (SDL and SQLite use
// all three); the real allocator does the work.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/render/FontLibrary.h"
#include "engine/resources/SpriteCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/goals/FeatureGuideManager.h"
#include "game/main/GameLifeCycle.h"
#include "game/main/MainScene.h"
#include "game/services/Nexo.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "BenchMainScene.h"

extern "C" void* __libc_malloc(std::size_t n);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t n);

// Shared with the other benchmark files of this executable (declared extern there).
bool g_countMallocs = false;
long long g_mallocs = 0;

extern "C" void* malloc(std::size_t n) noexcept {
    if (g_countMallocs) ++g_mallocs;
    return __libc_malloc(n);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    if (g_countMallocs) ++g_mallocs;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, std::size_t n) noexcept {
    if (g_countMallocs) ++g_mallocs;
    return __libc_realloc(p, n);
}

// The other benchmarks of this executable count through these (bench/AllocationCount.h).
void BenchCountAllocations(bool on) { g_countMallocs = on; }
long long BenchAllocations() { return g_mallocs; }
void BenchResetAllocations() { g_mallocs = 0; }

namespace {

// Level 20, every tank holding a fish that pays out.
class FullBoardScene : public BenchMainScene {
public:
    explicit FullBoardScene(bool guidesSeen = false)
        : BenchMainScene({11,
                          [](City& city) {
                              city.level = 20;
                              for (int i = 0; i < City::SLOT_COUNT; ++i)
                                  city.buildings[static_cast<size_t>(i)] =
                                      std::make_shared<Building>(10001 + i % 12, true, ChestType::normal);
                          },
                          guidesSeen}) {}
};

void BM_MainSceneFrameFullBoard(benchmark::State& state) {
    FullBoardScene scene;
    long long steadyFrames = 0, steadyAllocs = 0, tickFrames = 0, tickAllocs = 0, periodicFrames = 0;
    for (auto _ : state) {
        const int64_t coins = BoardLinks::Coins();
        g_mallocs = 0;
        g_countMallocs = true;
        scene.engine().Step(1.0f / 60);
        g_countMallocs = false;
        const long long allocs = g_mallocs;
        state.PauseTiming();
        const GameLifeCycle* life = GameLifeCycle::instance;
        if (life && (life->timer == 0 || life->pastTime == 0)) {
            ++periodicFrames;
        } else if (BoardLinks::Coins() == coins) {
            ++steadyFrames;
            steadyAllocs += allocs;
        } else {
            ++tickFrames;
            tickAllocs += allocs;
        }
        state.ResumeTiming();
    }
    state.counters["between_payout_allocs_per_frame"] = steadyFrames ? static_cast<double>(steadyAllocs) / steadyFrames : 0;
    state.counters["payout_allocs_per_frame"] = tickFrames ? static_cast<double>(tickAllocs) / tickFrames : 0;
    state.counters["periodic_frames"] = static_cast<double>(periodicFrames);
    state.counters["payout_frame_share"] =
        static_cast<double>(tickFrames) / static_cast<double>(steadyFrames + tickFrames ? steadyFrames + tickFrames : 1);
}
BENCHMARK(BM_MainSceneFrameFullBoard)->Unit(benchmark::kMicrosecond);

bool GuideShowing() { return FeatureGuideManager::instance && FeatureGuideManager::instance->showing(); }

void BM_MainSceneSteadyFrame(benchmark::State& state) {
    // With no press ever, the auto merge guide (which waits for one) would stay up all along and hold the
    // idle hint back: the guides are stored as seen, as for a player past the first run.
    FullBoardScene scene(true);
    for (auto& h : MergeManager::instance->itemSlots)
        if (MergeHouse* house = h ? h->item() : nullptr) house->timeToProduceCoins = 1e9f;
    // A frame that records a usage event (the idle hint starting, a gift offered) is an event, not an
    // idle moment: its allocations are reported apart (told by the sink's count: a listener would make
    // every record build its map for it). So is a one-off show, which allocates as a new screen does: a
    // frame that makes a picture or draws a glyph no text had used yet (the first flight of a gift), or
    // in which a feature guide comes or goes (the achievements and tasks guides come once a run).
    const Nexo::Usage& usage = NEXO::Instance().Usage();
    const eng::FontLibrary& fonts = eng::FontLibrary::Get();
    for (int i = 0; i < 60 * 3; ++i) scene.engine().Step(1.0f / 60);  // the coin counter comes to rest
    long long frames = 0, allocs = 0, eventFrames = 0, eventAllocs = 0, showFrames = 0, showAllocs = 0;
    for (auto _ : state) {
        const uint64_t recordsBefore = usage.Recorded();
        const uint64_t picturesBefore = eng::SpriteCache::PicturesMade();
        const size_t glyphsBefore = fonts.GlyphCount();
        const bool guideBefore = GuideShowing();
        g_mallocs = 0;
        g_countMallocs = true;
        scene.engine().Step(1.0f / 60);
        g_countMallocs = false;
        const GameLifeCycle* life = GameLifeCycle::instance;
        if (life && (life->timer == 0 || life->pastTime == 0)) continue;  // autosave or activity record
        if (eng::SpriteCache::PicturesMade() != picturesBefore || fonts.GlyphCount() != glyphsBefore ||
            GuideShowing() != guideBefore) {
            ++showFrames;
            showAllocs += g_mallocs;
            continue;
        }
        if (usage.Recorded() != recordsBefore) {
            ++eventFrames;
            eventAllocs += g_mallocs;
            continue;
        }
        ++frames;
        allocs += g_mallocs;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["event_frames"] = static_cast<double>(eventFrames);
    state.counters["allocs_per_event_frame"] = eventFrames ? static_cast<double>(eventAllocs) / eventFrames : 0;
    state.counters["one_off_show_frames"] = static_cast<double>(showFrames);
    state.counters["allocs_per_one_off_show_frame"] =
        showFrames ? static_cast<double>(showAllocs) / showFrames : 0;
}
BENCHMARK(BM_MainSceneSteadyFrame)->Unit(benchmark::kMicrosecond);

// An hour of headless play on the full board (216,000 frames): with the draw list built every frame, as a
// window does, and on demand only, as the headless runner does.
void BM_HeadlessHourOfPlay(benchmark::State& state) {
    const bool drawList = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<FullBoardScene>();
        scene->engine().SetDrawOnDemand(!drawList);
        state.ResumeTiming();
        for (int i = 0; i < 3600 * 60; ++i) scene->engine().Step(1.0f / 60);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    // The time of one frame (the headless runner's frame with the draw list on demand).
    state.counters["frame"] = benchmark::Counter(3600.0 * 60, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    state.SetLabel(drawList ? "draw list every frame" : "draw list on demand");
}
BENCHMARK(BM_HeadlessHourOfPlay)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of the main scene headless: engine, scene build (tables, city, board,
// dialogs), the first frame's starts; pictures are made only if something draws them.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        eng::MemoryPrefStore store;
        PersistenDataHelper::SetStore(&store);
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);
        eng::Time::Reset();
        state.ResumeTiming();
        {
            eng::Engine engine;
            engine.SetDrawOnDemand(true);
            MainScene::Register(engine);
            engine.LoadScene(MainScene::kSceneName);
            engine.Step(1.0f / 60);
            state.PauseTiming();
        }
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
        EventManager::Instance().Dispose();
        PersistenDataHelper::SetStore(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
