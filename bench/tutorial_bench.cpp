// The first-run tutorial on the real main scene of a fresh install.
//   BM_TutorialStepSetUp/2   the merge step set up again and again: the step before it ends, the step
//                            shows (texts, trigger), its two tanks and the drag layer are looked up and
//                            lifted, the frame, tip and finger placed; includes the one frame the step
//                            waits to see its target at rest (compare BM_TutorialStepFrame for a frame
//                            alone)
//   BM_TutorialStepSetUp/4   the same for the chest button step (one lifted button)
//   BM_TutorialStepFrame/2   one frame while the merge step shows (the finger slides in a loop);
//                            "allocs" per frame is reported and should be 0: the finger, frame and mask
//                            tweens are restarted, never rebuilt. The home badges are switched off here:
//                            their once-a-second polls allocate on their own (BM_AchievementBadgePoll)
//   BM_TutorialStepFrame/4   the same for the chest step (the finger pulses)
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/goals/RedDotItem.h"
#include "game/goals/TutorialNewManager.h"
#include "game/main/MainScene.h"
#include "AllocationCount.h"
#include "BenchMainScene.h"

namespace {

// A fresh install: past the launch screen the welcome tip shows.
class FreshInstallScene : public BenchMainScene {
public:
    FreshInstallScene() : BenchMainScene({5, {}}) {}
    void SwitchOffBadges() { SwitchOffBadges(engine().Find("/Canvas")); }
    // Ends the step before `step` and shows `step`, as the player's tap would.
    bool ShowStep(int32_t step) {
        TutorialNewManager* m = TutorialNewManager::instance;
        if (!m) return false;
        m->index = step - 1;
        m->Next();
        Frame();  // the target is seen at rest and lifted
        return m->index == step && !m->lifted().empty();
    }

private:
    static void SwitchOffBadges(eng::Node* n) {
        if (!n) return;
        if (auto* badge = n->GetComponent<RedDotItem>()) badge->SetEnabled(false);
        for (auto& c : n->children()) SwitchOffBadges(c.get());
    }
};

void BM_TutorialStepSetUp(benchmark::State& state) {
    FreshInstallScene scene;
    const auto step = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        if (!scene.ShowStep(step)) {
            state.SkipWithError("the step did not show its target");
            return;
        }
    }
}
BENCHMARK(BM_TutorialStepSetUp)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_TutorialStepFrame(benchmark::State& state) {
    FreshInstallScene scene;
    if (!scene.ShowStep(static_cast<int32_t>(state.range(0)))) {
        state.SkipWithError("the step did not show its target");
        return;
    }
    scene.SwitchOffBadges();
    for (int i = 0; i < 120; ++i) scene.Frame();  // the finger has arrived and loops
    BenchResetAllocations();
    BenchCountAllocations(true);
    for (auto _ : state) scene.Frame();
    BenchCountAllocations(false);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(BenchAllocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TutorialStepFrame)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
