// The sushi round at its busiest: every pooled sushi on the lane (24, none ever caught), all six mats
// manned and the chopsticks in flight.
//   BM_SushiRoundLogic   the round's own frame (GuardSushi::Update): moving sushi and chopsticks, aiming,
//                        hits; reports the allocations per frame, which must be 0.
//   BM_SushiRoundFrame   the whole engine frame with that round on top of nothing else (updates, tweens,
//                        layout and the draw list).
//   BM_SushiSceneBuild   loading the "GuardSushi" scene (every pooled node built) and unloading it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataManager.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardSushi.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiScene.h"
#include "game/sushi/SushiFeature.h"
#include "AllocationCount.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class BusyRound {
public:
    BusyRound() {
        eng::Log::SetStderrEnabled(false);
        PersistenDataHelper::SetStore(&store_);
        eng::WallClock::Set(1'800'000'000'000);
        StaticDataManager::SetMain(&KelpStaticDataManager::Instance());
        PersistenDataHelper::SetInt(GuardSushiData::GLOBAL_SUSHI_LEVEL, 30);
        eng::Time::Reset();
        engine_ = std::make_unique<eng::Engine>();
        eng::Node* dialogs = engine_->CreateRoot("DialogCanvas", engine_->mainScene());
        dialogs->AddComponent<eng::Canvas>()->SetSortOrder(100);
        SushiFeature::RegisterTemplates(*engine_);
    }
    ~BusyRound() {
        engine_.reset();
        PersistenDataHelper::SetStore(nullptr);
        eng::Log::SetStderrEnabled(true);
    }

    // A fresh round, 3-2-1 done, every mat manned and the lane full.
    GuardSushi* Load() {
        if (engine_->IsSceneLoaded(GuardSushiScene::kSceneName)) {
            engine_->UnloadScene(GuardSushiScene::kSceneName);
            engine_->Step(kDt);
        }
        engine_->LoadSceneAdditive(GuardSushiScene::kSceneName);
        engine_->Step(kDt);
        engine_->Step(kDt);
        GuardSushi* round = GuardSushi::instance;
        round->chefsAvailable = GuardSushi::kSpotCount;
        for (int i = 0; i < GuardSushi::kSpotCount; ++i) round->OnSpotTap(i);
        round->OnStartTap();
        for (int i = 0; i < 200 && round->phase() != GuardSushi::Phase::Playing; ++i) engine_->Step(kDt);
        for (size_t i = 0; i < round->sushi_.size(); ++i) {
            GuardSushi::Sushi& s = round->sushi_[i];
            s.alive = true;
            s.y = GuardSushi::kLaneTop + GuardSushi::kLaneLength * 0.9f * static_cast<float>(i) / 24.0f;
            s.speed = 1;  // crawling, so none reaches the line while we measure
            s.hp = s.maxHp = 1'000'000'000;
            if (eng::Node* n = s.node.Get()) n->opacity = 1;
        }
        for (int i = 0; i < 60; ++i) engine_->Step(kDt);  // chopsticks in the air, pictures cached
        return round;
    }
    eng::Engine& engine() { return *engine_; }

private:
    eng::MemoryPrefStore store_;
    std::unique_ptr<eng::Engine> engine_;
};

void BM_SushiRoundLogic(benchmark::State& state) {
    BusyRound scene;
    GuardSushi* round = scene.Load();
    long long frames = 0, allocations = 0;
    int sinceLoad = 0;
    for (auto _ : state) {
        if (++sinceLoad > 20 * 60) {  // the clock would run out: a new round
            state.PauseTiming();
            round = scene.Load();
            sinceLoad = 0;
            state.ResumeTiming();
        }
        BenchResetAllocations();
        BenchCountAllocations(true);
        round->Update(kDt);
        BenchCountAllocations(false);
        allocations += BenchAllocations();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["sushi"] = round->sushiOnField();
    state.counters["sticks"] = round->sticksInFlight();
    state.counters["chefs"] = round->chefsPlaced();
}
BENCHMARK(BM_SushiRoundLogic)->Unit(benchmark::kMicrosecond);

void BM_SushiRoundFrame(benchmark::State& state) {
    BusyRound scene;
    GuardSushi* round = scene.Load();
    long long frames = 0, allocations = 0;
    int sinceLoad = 0;
    for (auto _ : state) {
        if (++sinceLoad > 20 * 60) {
            state.PauseTiming();
            round = scene.Load();
            sinceLoad = 0;
            state.ResumeTiming();
        }
        BenchResetAllocations();
        BenchCountAllocations(true);
        scene.engine().Step(kDt);
        BenchCountAllocations(false);
        allocations += BenchAllocations();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["sushi"] = round->sushiOnField();
}
BENCHMARK(BM_SushiRoundFrame)->Unit(benchmark::kMicrosecond);

void BM_SushiSceneBuild(benchmark::State& state) {
    BusyRound scene;
    eng::Engine& e = scene.engine();
    for (auto _ : state) {
        e.LoadSceneAdditive(GuardSushiScene::kSceneName);
        e.Step(kDt);  // the load happens at the end of this frame
        state.PauseTiming();
        e.UnloadScene(GuardSushiScene::kSceneName);
        e.Step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SushiSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
