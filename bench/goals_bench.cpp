// The goal features on the real main scene: one poll of a home badge (what each badge costs once a
// second) and the opening of a goal screen with its rows.
//   BM_TaskBadgePoll          the task badge asks the daily tasks; "allocs" per poll is reported
//                             (the frames between polls only count the badge's timers)
//   BM_AchievementBadgePoll   the achievement badge counts the claimable entries and asks for the dot
//   BM_OpenTaskScreen         the task screen opens (rows built) and closes
//   BM_OpenAchievementScreen  the same for the achievement screen
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/QuestManager.h"
#include "game/goals/TaskManager.h"
#include "game/goals/AchievementUI.h"
#include "game/goals/RedDotItem.h"
#include "game/goals/TaskUI.h"
#include "game/main/MainScene.h"
#include "AllocationCount.h"
#include "BenchMainScene.h"

namespace {

class GoalsScene : public BenchMainScene {
public:
    RedDotItem* Badge(const char* path) {
        eng::Node* n = engine().Find(path);
        return n ? n->GetComponent<RedDotItem>() : nullptr;
    }
};

void BadgePoll(benchmark::State& state, const char* path) {
    GoalsScene scene;
    RedDotItem* badge = scene.Badge(path);
    if (!badge) {
        state.SkipWithError("no badge");
        return;
    }
    BenchResetAllocations();
    BenchCountAllocations(true);
    for (auto _ : state) badge->Poll();
    BenchCountAllocations(false);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(BenchAllocations()), benchmark::Counter::kAvgIterations);
}

void BM_TaskBadgePoll(benchmark::State& state) { BadgePoll(state, "/Canvas/RightBar/Task"); }
void BM_AchievementBadgePoll(benchmark::State& state) { BadgePoll(state, "/Canvas/RightBar/Achievement"); }

void BM_OpenTaskScreen(benchmark::State& state) {
    GoalsScene scene;
    for (auto _ : state) {
        TaskUI::instance->OnOpen();
        TaskUI::instance->OnClose();
        scene.Frame();  // the closed rows are freed at the end of a frame
    }
}

void BM_OpenAchievementScreen(benchmark::State& state) {
    GoalsScene scene;
    for (auto _ : state) {
        AchievementUI::instance->OnOpen();
        AchievementUI::instance->OnClose();
        scene.Frame();
    }
}

}  // namespace

BENCHMARK(BM_TaskBadgePoll);
BENCHMARK(BM_AchievementBadgePoll);
BENCHMARK(BM_OpenTaskScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAchievementScreen)->Unit(benchmark::kMillisecond);
