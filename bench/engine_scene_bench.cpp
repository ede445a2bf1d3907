// A 1000-node UI scene: frame time of update + draw list build, and heap allocations per frame
// (counted by replacing the global operator new in this executable).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// The replacement pair below is malloc/free on both sides; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Moves its node a little every frame, like a bobbing house.
class Bob : public eng::Component {
public:
    float t = 0;
    void Update(float dt) override {
        t += dt;
        node()->anchoredPosition.y = (t - static_cast<float>(static_cast<int>(t))) * 4.0f;
    }
};

// A routine that wakes up now and then, like a production timer.
class Ticker : public eng::Component {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Loop()); }
    eng::Routine Loop() {
        for (;;) {
            co_await eng::WaitSeconds(0.25f);
            ++ticks;
        }
    }
};

// 1 canvas, 50 grids of 19 images (one bobbing, one with text), a few tweens and routines: 1000+ nodes.
void BuildScene(eng::Engine& e, bool moving) {
    eng::Node* canvas = e.CreateNode("Canvas");
    canvas->AddComponent<eng::Canvas>();
    for (int g = 0; g < 50; ++g) {
        eng::Node* grid = canvas->CreateChild("Grid" + std::to_string(g));
        grid->sizeDelta = {700, 400};
        auto* layout = grid->AddComponent<eng::GridLayoutGroup>();
        layout->cellSize = {120, 120};
        for (int i = 0; i < 19; ++i) {
            eng::Node* cell = grid->CreateChild("Cell" + std::to_string(i));
            auto* img = cell->AddComponent<eng::UiImage>();
            img->color = eng::Color::Hex(0x336699);
            if (i == 0 && moving) cell->AddComponent<Bob>();
            if (i == 1) {
                eng::Node* label = cell->CreateChild("Label");
                label->anchorMin = {0, 0};
                label->anchorMax = {1, 1};
                label->sizeDelta = {0, 0};
                auto* text = label->AddComponent<eng::Text>();
                text->SetText("Lv." + std::to_string(g));
                text->style.size = 28;
            }
        }
        if (moving && g % 10 == 0) {
            e.tweens().Scale(grid, 1.05f, 0.6f).SetLoops(-1, eng::LoopType::Yoyo);
            grid->AddComponent<Ticker>();
        }
    }
}

void RunFrames(benchmark::State& state, bool moving) {
    eng::EngineConfig cfg;
    cfg.screenSize = {720, 1280};
    eng::Engine e(cfg);
    BuildScene(e, moving);
    for (int i = 0; i < 120; ++i) e.Step(1.0f / 60);  // warm up: starts, text pictures, vector capacity
    long long frames = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        e.Step(1.0f / 60);
        benchmark::DoNotOptimize(e.drawList().cmds.data());
        ++frames;
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["draw_cmds"] = static_cast<double>(e.drawList().cmds.size());
}

void BM_SceneFrame_Moving(benchmark::State& state) { RunFrames(state, true); }
void BM_SceneFrame_Static(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

BENCHMARK(BM_SceneFrame_Moving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame_Static)->Unit(benchmark::kMicrosecond);
