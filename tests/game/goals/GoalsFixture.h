#pragma once
// The goal managers over small tables: the two-city building table of the city tests plus task,
// achievement, quest, postcard, group and buff tables that a test may replace before SetUp loads them.
// Usage records are captured; the managers are made fresh for every test.
#include <map>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "game/board/BoardLinks.h"
#include "game/board/Building.h"
#include "game/core/TimeUtils.h"
#include "game/data/BuildingSData.h"
#include "game/data/GameRecords.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/GoalsLinks.h"
#include "game/goals/QuestManager.h"
#include "game/goals/QuestUI.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TaskUI.h"
#include "game/services/Nexo.h"
#include "tests/game/board/CityTestFixture.h"
#include "tests/game/goals/GoalManagersReset.h"
#include "tests/support/GameGlobals.h"

namespace goalstest {

inline const char* kTaskCsv =
    "id,title,type,icon,reward,target\n"
    "int,string,string,string,int,int\n"
    "id,title,type,icon,reward,target\n"
    "1,Watch {0} videos,AD,task_ad,10,2\n"
    "3,Merge fish {0} times,MergeHouse,task_merge,5,2\n"
    "4,Open {0} chests,OpenNormal,task_open,5,1\n"
    "5,Open {0} mystery boxes,OpenMystery,task_mystery,5,1\n"
    "6,Log in today,ActiveDaily,task_login,3,1\n"
    "7,Spin the lucky wheel {0} times,Turntable,task_turntable,4,1\n";

class GoalTables : public StaticDataManager {
public:
    GoalTables() : StaticDataManager(DeferInit{}) {
        Init();
        LoadCSV<BuildingSData>("building");
        LoadCSV<TaskSData>("task");
        // The other tables only when the test supplies them.
        if (LoadText("CSV/achievement")) LoadCSV<AchievementSData>("achievement");
        if (LoadText("CSV/quest")) LoadCSV<QuestSData>("quest");
        if (LoadText("CSV/postcard")) LoadCSV<PostcardSData>("postcard");
        if (LoadText("CSV/postcardGroup")) LoadCSV<PostcardGroupSData>("postcardGroup");
        if (LoadText("CSV/buff")) LoadCSV<BuffSData>("buff");
    }
};

class GoalsFixture : public ::testing::Test {
protected:
    static constexpr int64_t kIncome = 10;

    void SetUp() override {
        csv["CSV/building"] = citytest::BuildingCsv();
        if (!csv.count("CSV/task")) csv["CSV/task"] = kTaskCsv;
        StaticDataManager::SetTextLoader([this](std::string_view path) -> std::optional<std::string> {
            auto it = csv.find(std::string(path));
            if (it == csv.end()) return std::nullopt;
            return it->second;
        });
        tables = std::make_unique<GoalTables>();
        StaticDataManager::SetMain(tables.get());
        PersistenDataHelper::SetStore(&store);
        SetClock("2024-05-01 23:50:00");
        eng::Log::SetStderrEnabled(false);
        sink = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) { logs.emplace_back(m); });
        usage = NEXO::Instance().Usage().AddListener([this](const Nexo::UsageCall& c) { events.push_back(c); });
        BoardLinks::Reset();
        GoalsLinks::Reset();
        CityManager::Instance().Init();
        // Two level-2 fish and a level-1 fish: the city earns kIncome a second, what the claims multiply.
        for (int slot : {0, 1}) CityManager::Instance().SetBuilding(slot, std::make_shared<Building>(10002, true, ChestType::normal));
        CityManager::Instance().SetBuilding(2, std::make_shared<Building>(10001, true, ChestType::normal));
    }

    void TearDown() override {
        ResetGoalManagers();
        GoalsLinks::Reset();
        if (TaskManager::HasInstance()) {
            TaskManager::Instance().Dispose();
            TaskManager::ResetForTests();
        }
        NEXO::Instance().Usage().RemoveListener(usage);
        eng::Log::RemoveSink(sink);
        fmtest::ResetGameGlobals();
    }

    // Local wall-clock time "yyyy-MM-dd HH:mm:ss".
    static void SetClock(const std::string& local) { eng::WallClock::Set(*TimeUtils::ParseStoredText(local)); }

    static void Publish(std::string_view event, EventArgs* args = nullptr) {
        EventManager::Instance().DispatchEvent(event, nullptr, args);
    }

    int CountEvents(std::string_view path) const {
        int n = 0;
        for (const auto& e : events) n += e.path == path ? 1 : 0;
        return n;
    }
    int CountLogs(std::string_view part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::map<std::string, std::string> csv;
    citytest::CountingStore store;
    std::unique_ptr<GoalTables> tables;
    std::vector<std::string> logs;
    std::vector<Nexo::UsageCall> events;
    int sink = 0;
    int usage = 0;
};

}  // namespace goalstest
