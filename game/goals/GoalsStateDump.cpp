/*
 * Writes the goal features' current state as JSON under "goals", for scripts to compare. Fill
 * gathers one section per helper: tasks, achievements, quest and cards come from the managers and
 * the store, while dialogs, badges and the rebuild part report what is visible in the scene.
 * Managers or nodes that do not exist yield null, empty, false or a left-out key, depending on the
 * section. AttachTo hooks Fill to a runner, so the values are read when the state is asked for.
 */
#include "game/goals/GoalsStateDump.h"

#include "engine/automation/ScriptRunner.h"
#include "game/board/CityManager.h"
#include "game/data/GameRecords.h"
#include "game/goals/GoalStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/AchievementUI.h"
#include "game/goals/CityChangeUI.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/CollectionUI.h"
#include "game/goals/DiscoverUI.h"
#include "game/goals/QuestManager.h"
#include "game/goals/QuestUI.h"
#include "game/goals/RebuildBubble.h"
#include "game/goals/RebuildDialog.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TaskUI.h"

namespace {

// Without a TaskManager the result is JSON null, because a default-constructed value is null until
// a key is written.
nlohmann::ordered_json Tasks() {
    nlohmann::ordered_json j;
    if (!TaskManager::HasInstance()) return j;
    TaskManager& tm = TaskManager::Instance();
    j["day"] = tm.lastDate;
    // The day held in memory and the day in the store are given side by side, so a script can see
    // whether they agree.
    j["storedDay"] = GoalStore::Day(TaskManager::LastDayKey());
    j["couldReward"] = tm.couldReward;
    j["couldGetRewardCount"] = GoalStore::Int(TaskManager::kCouldGetRewardCountKey, 0, kTaskTypeCount, 0);
    // Reads the static pointer and not Instance(), which the feature uses to build the screens, so
    // looking at the state does not create a dialog.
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

nlohmann::ordered_json Achievements() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The guard asks for the CityManager, and the result without one is an empty array, not null
    // as for the tasks.
    if (!CityManager::HasInstance()) return list;
    AchievementManager& am = AchievementManager::Instance();
    for (const Achievement& a : am.GetCurrentAchiList()) {
        list.push_back({{"id", a.id},
                        {"type", a.data ? a.data->type : ""},
                        {"progress", am.GetAchiProgressByType(a.type())},
                        {"target", a.data ? a.data->target : 0},
                        {"claimed", a.isGet},
                        {"claimable", am.IsClaimable(a)}});
    }
    return list;
}

// JSON null stands for both "no manager" and "no current quest".
nlohmann::ordered_json Quest() {
    if (!QuestManager::HasInstance()) return nullptr;
    QuestManager& qm = QuestManager::Instance();
    const QuestSData* q = qm.GetCurQuestData();
    if (!q) return nullptr;
    // A braced list of pairs that each begin with a string becomes an object in nlohmann's JSON.
    // "id" comes from the quest's table row and "storedId" from the manager, so a mismatch between
    // them shows.
    return {{"id", q->id}, {"type", q->type}, {"count", qm.GetCurrentQuestPercent()}, {"target", q->target},
            {"storedId", qm.CurrentQuestId()}};
}

nlohmann::ordered_json Cards() {
    nlohmann::ordered_json j;
    if (!CollectionManager::HasInstance()) return j;
    CollectionManager& cm = CollectionManager::Instance();
    nlohmann::ordered_json owned = nlohmann::ordered_json::array(), fresh = nlohmann::ordered_json::array(),
                           complete = nlohmann::ordered_json::array();
    for (const auto& [group, cards] : cm.collections) {
        for (const PostcardSData* c : cards) {
            // Cards not yet got are skipped before the new check, so "new" is always a subset of
            // "owned". With cards 1 and 2 got out of three and 2 still new, owned is [1, 2] and
            // new is [2].
            if (!cm.IsPostcartGot(c->id)) continue;
            owned.push_back(c->id);
            if (cm.IsPostcartNew(c->id)) fresh.push_back(c->id);
        }
        // Asked once per group, after its cards, so a group appears here at most once.
        if (cm.IsFullCollect(group)) complete.push_back(group);
    }
    j["owned"] = std::move(owned);
    j["new"] = std::move(fresh);
    j["hasNew"] = cm.hasNew;
    j["completeGroups"] = std::move(complete);
    nlohmann::ordered_json buffs = nlohmann::ordered_json::array();
    for (const auto& [id, b] : cm.granted) buffs.push_back({{"id", id}, {"type", b->buffType}, {"effect", b->effect}});
    j["buffs"] = std::move(buffs);
    j["incomeBuff"] = cm.IncomeBuff();
    return j;
}

// False when there is no engine, no such node, or a hidden parent. A red dot that is switched on
// under a hidden button therefore reads false.
bool Active(const char* path) {
    eng::Engine* e = eng::Engine::Current();
    eng::Node* n = e ? e->Find(path) : nullptr;
    return n && n->activeInHierarchy();
}

nlohmann::ordered_json Dialogs() {
    nlohmann::ordered_json j;
    j["tasks"] = TaskUI::instance && TaskUI::instance->IsShown();
    j["achievements"] = AchievementUI::instance && AchievementUI::instance->IsShown();
    j["quest"] = QuestUI::instance && QuestUI::instance->IsShown();
    j["discover"] = DiscoverUI::instance && DiscoverUI::instance->IsShown();
    j["card"] = CollectionGetUI::instance && CollectionGetUI::instance->IsShown();
    j["handbook"] = CollectionUI::instance && CollectionUI::instance->IsShown();
    j["rebuild"] = RebuildDialog::instance && RebuildDialog::instance->IsShown();
    // The two tips are nodes on the canvas and not dialogs with an instance, so they are looked up
    // by path.
    j["questTip"] = Active("/Canvas/QuestTip/Quest");
    j["achievementTip"] = Active("/Canvas/QuestTip/Achievement");
    return j;
}

// The paths repeat the node names given where the buttons are built, for example "Task" in
// AttachToMainScene or "Shanghai" + "Btn" in BuildCitySelector. Renaming a node there turns its
// value here to false without an error.
nlohmann::ordered_json Badges() {
    nlohmann::ordered_json j;
    j["task"] = Active("/Canvas/RightBar/Task/RedDot");
    j["achievement"] = Active("/Canvas/RightBar/Achievement/RedDot");
    j["shanghai"] = Active("/Canvas/RightBar/CitySelector/ShanghaiBtn/RedDot");
    j["guangzhou"] = Active("/Canvas/RightBar/CitySelector/GuangzhouBtn/RedDot");
    j["handbook"] = Active("/Canvas/RightBar/Handbook/RedDot");
    j["shop"] = Active("/Canvas/BottomBar/ShopBtn/RedDot");
    j["autoMerge"] = Active("/Canvas/BuffBar/AutoMergeBtn/RedDot");
    j["doubleIncome"] = Active("/Canvas/BuffBar/DoubleIncomeBtn/RedDot");
    return j;
}

}  // namespace

void GoalsStateDump::Fill(nlohmann::ordered_json& state) {
    nlohmann::ordered_json goals;
    goals["tasks"] = Tasks();
    goals["achievements"] = Achievements();
    // Read from the store and not from the manager, so the key is present even when no manager
    // runs.
    goals["achiNoGetRewardCount"] = GoalStore::Int(AchievementManager::kNoGetRewardCountKey, 0, 100000, 0);
    goals["quest"] = Quest();
    goals["cards"] = Cards();
    goals["dialogs"] = Dialogs();
    nlohmann::ordered_json rebuild;
    rebuild["button"] = Active("/Canvas/RightBar/Rebuild");
    rebuild["bubble"] = Active("/Canvas/RightBar/Rebuild/Bubble");
    rebuild["bonus"] = Active("/Canvas/RightBar/RebuildBonus");
    // "count" here and "city" below are left out without a CityManager, so a script must not
    // expect them in each dump.
    if (CityManager::HasInstance()) rebuild["count"] = CityManager::Instance().currentCity().rebuildCount;
    goals["rebuild"] = std::move(rebuild);
    if (CityManager::HasInstance()) goals["city"] = CityManager::Instance().currentCityName();
    goals["CanSwitchCity"] = CityChangeUI::CanSwitchCity;
    if (eng::Engine* e = eng::Engine::Current())
        if (eng::Node* w = e->Find("/Canvas/CityWelcome")) goals["welcomeOpacity"] = w->opacity;
    goals["badges"] = Badges();
    // Replaces an earlier "goals" entry and leaves the other keys of the state alone.
    state["goals"] = std::move(goals);
}

void GoalsStateDump::AttachTo(eng::ScriptRunner& runner) {
    runner.AddStateProvider([](nlohmann::ordered_json& state) { Fill(state); });
}
