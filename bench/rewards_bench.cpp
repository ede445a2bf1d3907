// The reward features' frame cost and heap allocations:
//   BM_TurntableOpenGiftFloating   a frame with the turntable's screen open (its labels refreshing) and a gift
//                                  drifting down; allocations per frame should be 0 apart from the countdown
//                                  label's once-a-second text (labels change only when their value does; the
//                                  gift's tweens are stepped in place)
//   BM_LevelWheelDraw              one weighted draw over the wheel's rows; allocations per draw must be 0
// Allocations are counted by the malloc interposer of board_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/main/GameLifeCycle.h"
#include "game/main/MainScene.h"
#include "game/rewards/GiftUI.h"
#include "game/rewards/SpinWheelDialog.h"
#include "game/rewards/TurntableManager.h"
#include "BenchMainScene.h"

extern bool g_countMallocs;
extern long long g_mallocs;

namespace {

class RewardsScene : public BenchMainScene {
public:
    RewardsScene()
        : BenchMainScene({11, [](City& city) {
              city.level = 6;
              for (int i = 0; i < 8; ++i)
                  city.buildings[static_cast<size_t>(i)] = std::make_shared<Building>(10001 + i, true, ChestType::normal);
          }}) {}
};

void BM_TurntableOpenGiftFloating(benchmark::State& state) {
    RewardsScene scene;
    TurntableManager::instance->ShowFreeTribble();
    for (int i = 0; i < 60 * 2; ++i) scene.engine().Step(1.0f / 60);
    long long frames = 0, allocs = 0, framesWithAllocs = 0;
    for (auto _ : state) {
        GiftUI& bar = *GiftUI::instance;
        if (bar.FloatingType() < 0) {
            state.PauseTiming();
            bar.SpawnNewGift(GiftType::coin);  // a new gift builds its tweens once
            for (int i = 0; i < 3; ++i) scene.engine().Step(1.0f / 60);
            state.ResumeTiming();
        }
        g_mallocs = 0;
        g_countMallocs = true;
        scene.engine().Step(1.0f / 60);
        g_countMallocs = false;
        const GameLifeCycle* life = GameLifeCycle::instance;
        if (life && (life->timer == 0 || life->pastTime == 0)) continue;  // autosave or activity record
        ++frames;
        allocs += g_mallocs;
        if (g_mallocs > 0) ++framesWithAllocs;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // Frames that allocated at all (the countdown label is rewritten once a second).
    state.counters["allocating_frame_share"] = frames ? static_cast<double>(framesWithAllocs) / frames : 0;
}
BENCHMARK(BM_TurntableOpenGiftFloating)->Unit(benchmark::kMicrosecond);

void BM_LevelWheelDraw(benchmark::State& state) {
    int32_t all = 0;
    const std::vector<const SpinWheelSData*> rows = SpinWheelDialog::UsableRows("1", all);
    eng::Random::InitState(3);
    long long draws = 0, allocs = 0;
    for (auto _ : state) {
        g_mallocs = 0;
        g_countMallocs = true;
        benchmark::DoNotOptimize(SpinWheelDialog::Draw(rows, all, eng::Random::Range(1, all + 1)));
        g_countMallocs = false;
        ++draws;
        allocs += g_mallocs;
    }
    state.counters["allocs_per_draw"] = draws ? static_cast<double>(allocs) / draws : 0;
}
BENCHMARK(BM_LevelWheelDraw);

}  // namespace
