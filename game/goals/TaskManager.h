#pragma once
// The daily tasks: a short list of goals that starts over every calendar day. Each task counts one kind
// of action (from the event bus) against a target and pays coins once a day when it is claimed. Counts,
// claimed flags and the day of the last reset are stored per city; the manager keeps no copy of them.
//
// Days only move forward: a stored day later than today (the clock was set back) keeps the counts and
// claims, so setting the clock back and forth cannot reopen a claim.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/TSingleton.h"

struct EventArgs;
struct TaskSData;

enum class TaskType : int32_t {
    AD = 0,
    BuyBuilding = 1,
    MergeHouse = 2,
    OpenNormal = 3,
    OpenMystery = 4,
    ActiveDaily = 5,
    Turntable = 6,
    MysterLvUp = 7,
    BuyAtShop = 8,
};
inline constexpr int kTaskTypeCount = 9;

std::optional<TaskType> ParseTaskType(std::string_view name);

class TaskManager : public TSingleton<TaskManager> {
    friend class TSingleton<TaskManager>;

public:
    static constexpr const char* kLastDayKey = "TASK_LAST_DAY";
    static constexpr const char* kCouldGetRewardCountKey = "CouldGetRewardCount";
    // The largest count a stored counter may hold; a larger one reads as unreadable.
    static constexpr int32_t kMaxCount = 100'000'000;

    int32_t LastCouldGetRewardCount = 0;
    std::string lastDate;
    bool couldReward = false;
    bool isInited = false;
    bool dateChange = false;
    std::map<TaskType, const TaskSData*> taskSDatas;

    void Init();
    const std::map<TaskType, const TaskSData*>& GetTasks();
    // True when this call started a new day (and reset the current city's tasks).
    bool IsDateChange();
    void OnTaskIncrease(TaskType type);
    int32_t GetProgressByType(TaskType type) const;
    bool IsTaskGotToday(const TaskSData& task) const;
    bool GetReward(const TaskSData& task);
    // The coins a claim of the task pays now: its reward times the current city's income per second.
    static int64_t RewardOf(const TaskSData& task);
    void RefreshRewardState();
    bool CouldTaskReward();
    bool ShouldShowRedDot();
    void ResetTaskData();
    void ResetTaskWhenRebuild();
    void Dispose();
    // Bumped at every reset of a day, so an open screen can tell that it must redraw.
    uint32_t resetSerial() const { return resetSerial_; }

    // Stored keys of the current city.
    static std::string CounterKey(TaskType type);
    static std::string ClaimedKey(int32_t taskId);
    static std::string LastDayKey();
    // The analytics id of a task type: 10001 for AD up to 10009 for BuyAtShop.
    static int32_t AnalyticsId(TaskType type) { return 10001 + static_cast<int32_t>(type); }

    void OnADVideoComplete(void* sender, EventArgs* args);
    void OnBuyHouse(void* sender, EventArgs* args);
    void OnMergeHouse(void* sender, EventArgs* args);
    void OnOpenHouse(void* sender, EventArgs* args);
    void OnTurntable(void* sender, EventArgs* args);
    void OnMysterLvUp(void* sender, EventArgs* args);
    void OnBuyAtShop(void* sender, EventArgs* args);
    void OnCityChange(void* sender, EventArgs* args);

private:
    TaskManager();
    ~TaskManager() = default;
    void Subscribe();
    void LoadTable();
    void Recount();
    bool IsComplete(const TaskSData& task) const;
    bool subscribed_ = false;
    bool loggedBackwards_ = false;
    uint32_t resetSerial_ = 0;
};
