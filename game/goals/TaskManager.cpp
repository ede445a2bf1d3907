#include "game/goals/TaskManager.h"

#include <array>

#include "engine/base/Log.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/MergeHouse.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr const char* kTag = "TaskManager";

constexpr std::array<std::string_view, kTaskTypeCount> kTypeNames = {
    "AD", "BuyBuilding", "MergeHouse", "OpenNormal", "OpenMystery", "ActiveDaily", "Turntable", "MysterLvUp", "BuyAtShop"};
constexpr std::array<std::string_view, kTaskTypeCount> kCounterKeys = {
    "TASK_AD_COUNT",     "TASK_BUY_BUILDING", "TASK_MERGE_HOUSE", "TASK_OPEN_NORMAL", "TASK_OPEN_MYSTERY",
    "TASK_ACTIVE_DAILY", "TASK_TURNTABLE",    "TASK_MYSTERLVUP",  "TASK_BUYATSHOP"};

std::string Today() { return TimeUtils::DateText(TimeUtils::GetTimeStamp()); }
const std::string& CityNameNow() { return CityManager::Instance().currentCityName(); }
bool IsKnown(TaskType t) { return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) < kTaskTypeCount; }
}  // namespace

std::optional<TaskType> ParseTaskType(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<TaskType>(i);
    return std::nullopt;
}

TaskManager::TaskManager() { Subscribe(); }

void TaskManager::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    EventManager& em = EventManager::Instance();
    em.AddEventListener(EventDefine::ADVideoComplete, this, &TaskManager::OnADVideoComplete);
    em.AddEventListener(EventDefine::MergeHouse, this, &TaskManager::OnMergeHouse);
    em.AddEventListener(EventDefine::OpenHouse, this, &TaskManager::OnOpenHouse);
    em.AddEventListener(EventDefine::BuyHouse, this, &TaskManager::OnBuyHouse);
    em.AddEventListener(EventDefine::CityChange, this, &TaskManager::OnCityChange);
    em.AddEventListener(EventDefine::Turntable, this, &TaskManager::OnTurntable);
    em.AddEventListener(EventDefine::MysterLvUp, this, &TaskManager::OnMysterLvUp);
    em.AddEventListener(EventDefine::ShopItemBuy, this, &TaskManager::OnBuyAtShop);
}

void TaskManager::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventManager& em = EventManager::Instance();
    em.RemoveEventListener(EventDefine::ADVideoComplete, this, &TaskManager::OnADVideoComplete);
    em.RemoveEventListener(EventDefine::MergeHouse, this, &TaskManager::OnMergeHouse);
    em.RemoveEventListener(EventDefine::OpenHouse, this, &TaskManager::OnOpenHouse);
    em.RemoveEventListener(EventDefine::BuyHouse, this, &TaskManager::OnBuyHouse);
    em.RemoveEventListener(EventDefine::CityChange, this, &TaskManager::OnCityChange);
    em.RemoveEventListener(EventDefine::Turntable, this, &TaskManager::OnTurntable);
    em.RemoveEventListener(EventDefine::MysterLvUp, this, &TaskManager::OnMysterLvUp);
    em.RemoveEventListener(EventDefine::ShopItemBuy, this, &TaskManager::OnBuyAtShop);
}

std::string TaskManager::CounterKey(TaskType type) {
    if (!IsKnown(type)) return {};
    return std::string(kCounterKeys[static_cast<size_t>(type)]) + CityNameNow();
}
std::string TaskManager::ClaimedKey(int32_t taskId) { return CityNameNow() + "TASK" + std::to_string(taskId); }
std::string TaskManager::LastDayKey() { return kLastDayKey + CityNameNow(); }

void TaskManager::LoadTable() {
    taskSDatas.clear();
    const StaticDataManager* tables = StaticDataManager::Main();
    const DataDict<TaskSData>* dict = tables ? tables->getDict<TaskSData>() : nullptr;
    if (!dict) {
        eng::Log::Error(kTag, "no task table: the daily task list is empty");
        return;
    }
    for (const TaskSData* row : dict->Rows()) {
        auto type = ParseTaskType(row->type);
        if (!type) {
            eng::Log::Error(kTag, "task " + std::to_string(row->id) + " has the unknown type \"" + row->type + "\"; skipped");
            continue;
        }
        if (taskSDatas.count(*type)) {
            eng::Log::Error(kTag, "task " + std::to_string(row->id) + " repeats the type \"" + row->type + "\"; skipped");
            continue;
        }
        taskSDatas[*type] = row;
    }
}

void TaskManager::Init() {
    if (isInited) return;
    Subscribe();
    lastDate = GoalStore::Day(LastDayKey());
    LoadTable();
    IsDateChange();
    isInited = true;
}

bool TaskManager::IsDateChange() {
    const std::string today = Today();
    if (today == lastDate) return false;
    if (!lastDate.empty() && today < lastDate) {
        // The clock went back: keep the day's counts and claims until the stored day is really over.
        if (!loggedBackwards_) {
            loggedBackwards_ = true;
            eng::Log::Warn(kTag, "today " + today + " is before the stored task day " + lastDate + "; tasks kept");
        }
        return false;
    }
    ResetTaskData();
    lastDate = today;
    PersistenDataHelper::SetString(LastDayKey(), lastDate);
    dateChange = true;
    ++resetSerial_;
    OnTaskIncrease(TaskType::ActiveDaily);
    return true;
}

const std::map<TaskType, const TaskSData*>& TaskManager::GetTasks() {
    IsDateChange();
    Init();
    dateChange = false;
    return taskSDatas;
}

int32_t TaskManager::GetProgressByType(TaskType type) const {
    if (!IsKnown(type)) return 0;
    return GoalStore::Int(CounterKey(type), 0, kMaxCount, 0);
}

bool TaskManager::IsTaskGotToday(const TaskSData& task) const { return GoalStore::Flag(ClaimedKey(task.id)); }

bool TaskManager::IsComplete(const TaskSData& task) const {
    auto type = ParseTaskType(task.type);
    return type && GetProgressByType(*type) >= task.target && !IsTaskGotToday(task);
}

void TaskManager::OnTaskIncrease(TaskType type) {
    IsDateChange();
    if (!IsKnown(type)) return;
    const int32_t count = std::min(GetProgressByType(type) + 1, kMaxCount);
    PersistenDataHelper::SetInt(CounterKey(type), count);
    const int32_t taskId = AnalyticsId(type);
    auto it = taskSDatas.find(type);
    if (it != taskSDatas.end() && count >= it->second->target && !IsTaskGotToday(*it->second)) couldReward = true;
    Recount();
    const int32_t now = GoalStore::Int(kCouldGetRewardCountKey, 0, kTaskTypeCount, 0);
    if (now > LastCouldGetRewardCount) {
        UsageMap values = {{"taskid", std::to_string(taskId)},
                           {"sushimaxlevel", std::to_string(CityManager::Instance().currentCity().discoverRebuild)}};
        UsageAnalytics::Record("Marivane_DailyTask_Complete", values);
    }
}

void TaskManager::Recount() {
    LastCouldGetRewardCount = GoalStore::Int(kCouldGetRewardCountKey, 0, kTaskTypeCount, 0);
    int32_t n = 0;
    for (const auto& [type, task] : taskSDatas)
        if (IsComplete(*task)) ++n;
    PersistenDataHelper::SetInt(kCouldGetRewardCountKey, n);
}

bool TaskManager::GetReward(const TaskSData& task) {
    // A tap after midnight must not pay yesterday's task (and so block today's): the day comes first.
    IsDateChange();
    if (IsTaskGotToday(task)) return false;
    auto type = ParseTaskType(task.type);
    if (!type || GetProgressByType(*type) < task.target) return false;
    PersistenDataHelper::SetInt(ClaimedKey(task.id), 1);
    BoardLinks::AddCoins(RewardOf(task));
    RefreshRewardState();
    Recount();
    return true;
}

int64_t TaskManager::RewardOf(const TaskSData& task) {
    const int64_t income = CityManager::Instance().GetIncrease();
    return SaturatingMul(task.reward, income);
}

void TaskManager::RefreshRewardState() {
    couldReward = false;
    for (const auto& [type, task] : taskSDatas)
        if (IsComplete(*task)) couldReward = true;
}

bool TaskManager::CouldTaskReward() {
    IsDateChange();
    return couldReward;
}

bool TaskManager::ShouldShowRedDot() {
    IsDateChange();
    return (ABTestAutoHelper::Instance().GetDIV_RED_DOT() != 1 && dateChange) || couldReward;
}

void TaskManager::ResetTaskData() {
    for (int i = 0; i < kTaskTypeCount; ++i) PersistenDataHelper::SetInt(CounterKey(static_cast<TaskType>(i)), 0);
    for (const auto& [type, task] : taskSDatas) PersistenDataHelper::SetInt(ClaimedKey(task->id), 0);
    couldReward = false;
}

void TaskManager::ResetTaskWhenRebuild() {
    // The rebuilt city starts its day over now, not at the next start of the app.
    PersistenDataHelper::SetString(LastDayKey(), "");
    lastDate.clear();
    IsDateChange();
    Recount();
}

void TaskManager::OnADVideoComplete(void*, EventArgs*) { OnTaskIncrease(TaskType::AD); }
void TaskManager::OnBuyHouse(void*, EventArgs*) { OnTaskIncrease(TaskType::BuyBuilding); }
void TaskManager::OnMergeHouse(void*, EventArgs*) { OnTaskIncrease(TaskType::MergeHouse); }
void TaskManager::OnTurntable(void*, EventArgs*) { OnTaskIncrease(TaskType::Turntable); }
void TaskManager::OnMysterLvUp(void*, EventArgs*) { OnTaskIncrease(TaskType::MysterLvUp); }
void TaskManager::OnBuyAtShop(void*, EventArgs*) { OnTaskIncrease(TaskType::BuyAtShop); }

void TaskManager::OnOpenHouse(void*, EventArgs* args) {
    auto* a = dynamic_cast<OpenHouseArgs*>(args);
    auto* house = a ? dynamic_cast<MergeHouse*>(a->house) : nullptr;
    const bool normal = !house || house->chestType() == ChestType::normal;
    OnTaskIncrease(normal ? TaskType::OpenNormal : TaskType::OpenMystery);
}

void TaskManager::OnCityChange(void*, EventArgs*) {
    // The day in memory belonged to the city we left; the entered city keeps its own.
    lastDate = GoalStore::Day(LastDayKey());
    IsDateChange();
    RefreshRewardState();
    Recount();
}
