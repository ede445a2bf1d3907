#include "game/goals/GoalsStateDump.h"

#include "engine/automation/ScriptRunner.h"
#include "game/board/CityManager.h"
#include "game/data/GameRecords.h"
#include "game/goals/GoalStore.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TaskUI.h"

namespace {

nlohmann::ordered_json Tasks() {
    nlohmann::ordered_json j;
    if (!TaskManager::HasInstance()) return j;
    TaskManager& tm = TaskManager::Instance();
    j["day"] = tm.lastDate;
    j["storedDay"] = GoalStore::Day(TaskManager::LastDayKey());
    j["couldReward"] = tm.couldReward;
    j["couldGetRewardCount"] = GoalStore::Int(TaskManager::kCouldGetRewardCountKey, 0, kTaskTypeCount, 0);
    j["screenOpen"] = TaskUI::instance && TaskUI::instance->IsShown();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [type, task] : tm.taskSDatas) {
        list.push_back({{"id", task->id},
                        {"type", task->type},
                        {"count", tm.GetProgressByType(type)},
                        {"target", task->target},
                        {"claimed", tm.IsTaskGotToday(*task)}});
    }
    j["list"] = std::move(list);
    return j;
}

}  // namespace

void GoalsStateDump::Fill(nlohmann::ordered_json& state) {
    nlohmann::ordered_json goals;
    goals["tasks"] = Tasks();
    state["goals"] = std::move(goals);
}

void GoalsStateDump::AttachTo(eng::ScriptRunner& runner) {
    runner.AddStateProvider([](nlohmann::ordered_json& state) { Fill(state); });
}
