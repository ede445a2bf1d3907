// Daily tasks: counting from the bus, the day rule (forward resets, backward keeps), claims paid once
// and only when complete today, the per-city days and the rebuild reset.
#include "game/board/MergeHouse.h"
#include "game/core/EventArgs.h"
#include "tests/game/goals/GoalsFixture.h"

namespace goalstest {
namespace {

class TaskManagerTest : public GoalsFixture {
protected:
    TaskManager& Tasks() {
        TaskManager& tm = TaskManager::Instance();
        tm.Init();
        return tm;
    }
    int Count(TaskType t) { return Tasks().GetProgressByType(t); }
    const TaskSData& Task(TaskType t) { return *Tasks().taskSDatas.at(t); }
    static int64_t Coins() { return BoardLinks::Coins(); }
};

TEST_F(TaskManagerTest, FirstStartCountsTheLoginAndStoresToday) {
    Tasks();
    EXPECT_EQ(Count(TaskType::ActiveDaily), 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TASK_LAST_DAYShanghai"), "2024-05-01");
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    EXPECT_EQ(Count(TaskType::MergeHouse), 2);
    // The login task is complete and claimable at once.
    EXPECT_TRUE(Tasks().CouldTaskReward());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("CouldGetRewardCount"), 2);
}

TEST_F(TaskManagerTest, DaysOnlyMoveForward) {
    Tasks();
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    ASSERT_TRUE(Tasks().GetReward(Task(TaskType::MergeHouse)));

    // Just after midnight the first action resets the day, counts the login, then itself.
    SetClock("2024-05-02 00:01:00");
    Publish(EventDefine::MergeHouse);
    EXPECT_EQ(Count(TaskType::MergeHouse), 1);
    EXPECT_EQ(Count(TaskType::ActiveDaily), 1);
    EXPECT_FALSE(Tasks().IsTaskGotToday(Task(TaskType::MergeHouse)));
    Publish(EventDefine::MergeHouse);
    ASSERT_TRUE(Tasks().GetReward(Task(TaskType::MergeHouse)));

    // Setting the clock back keeps the day: no reset, no reopened claim, one log line.
    for (const char* back : {"2024-05-01 12:00:00", "2024-04-30 08:00:00"}) {
        SetClock(back);
        Publish(EventDefine::MergeHouse);
        EXPECT_TRUE(Tasks().IsTaskGotToday(Task(TaskType::MergeHouse))) << back;
        EXPECT_FALSE(Tasks().GetReward(Task(TaskType::MergeHouse))) << back;
    }
    EXPECT_EQ(Count(TaskType::MergeHouse), 4);
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TASK_LAST_DAYShanghai"), "2024-05-02");
    EXPECT_EQ(CountLogs("before the stored task day"), 1);
    // Forward again to the same stored day: still nothing reopens.
    SetClock("2024-05-02 18:00:00");
    EXPECT_FALSE(Tasks().GetReward(Task(TaskType::MergeHouse)));
}

TEST_F(TaskManagerTest, AClaimPaysOnceAndOnlyWhenCompleteToday) {
    Tasks();
    const TaskSData& ad = Task(TaskType::AD);
    EXPECT_FALSE(Tasks().GetReward(ad)) << "below target";
    EXPECT_EQ(Coins(), 0);
    Publish(EventDefine::ADVideoComplete);
    Publish(EventDefine::ADVideoComplete);
    EXPECT_TRUE(Tasks().GetReward(ad));
    EXPECT_FALSE(Tasks().GetReward(ad)) << "second tap";
    EXPECT_EQ(Coins(), 10 * kIncome);

    // Complete yesterday, tapped after midnight: the new day comes first and nothing is paid.
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    SetClock("2024-05-02 00:00:30");
    EXPECT_FALSE(Tasks().GetReward(Task(TaskType::MergeHouse)));
    EXPECT_EQ(Coins(), 10 * kIncome);
    EXPECT_FALSE(Tasks().IsTaskGotToday(Task(TaskType::MergeHouse)));
}

TEST_F(TaskManagerTest, ChestTypesAndTheTurntableCountTheirOwnTasks) {
    Tasks();
    eng::Engine engine;
    eng::Node* n = engine.CreateNode("House");
    auto* house = n->AddComponent<MergeHouse>();
    OpenHouseArgs args;
    args.house = house;
    const std::pair<ChestType, TaskType> cases[] = {{ChestType::normal, TaskType::OpenNormal},
                                                    {ChestType::mystery, TaskType::OpenMystery},
                                                    {ChestType::free, TaskType::OpenMystery}};
    for (const auto& [chest, task] : cases) {
        house->building = std::make_shared<Building>(10001, false, chest);
        const int before = Count(task);
        Publish(EventDefine::OpenHouse, &args);
        EXPECT_EQ(Count(task), before + 1) << static_cast<int>(chest);
    }
    Publish(EventDefine::Turntable);
    EXPECT_EQ(Count(TaskType::Turntable), 1);
}

TEST_F(TaskManagerTest, CompletionIsRecordedOncePerTask) {
    Tasks();
    events.clear();
    for (int i = 0; i < 4; ++i) Publish(EventDefine::ADVideoComplete);
    ASSERT_EQ(CountEvents("Marivane_DailyTask_Complete"), 1);
    for (const auto& e : events) {
        if (e.path == "Marivane_DailyTask_Complete") {
            EXPECT_EQ(e.params.value("taskid", ""), "10001");
        }
    }
}

TEST_F(TaskManagerTest, EachCityKeepsItsOwnCountsAndDay) {
    Tasks();
    Publish(EventDefine::MergeHouse);
    // Guangzhou was last played days ago: entering it starts its day over with its own counters.
    PersistenDataHelper::SetString("TASK_LAST_DAYGuangzhou", "2024-04-20");
    PersistenDataHelper::SetInt("TASK_MERGE_HOUSEGuangzhou", 7);
    PersistenDataHelper::SetInt("GuangzhouTASK3", 1);
    CityManager::Instance().ChangeCity("Guangzhou");
    EXPECT_EQ(Count(TaskType::MergeHouse), 0);
    EXPECT_EQ(Count(TaskType::ActiveDaily), 1);
    EXPECT_FALSE(Tasks().IsTaskGotToday(Task(TaskType::MergeHouse)));
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TASK_LAST_DAYGuangzhou"), "2024-05-01");
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    EXPECT_TRUE(Tasks().CouldTaskReward());

    CityManager::Instance().ChangeCity("Shanghai");
    EXPECT_EQ(Count(TaskType::MergeHouse), 1);
    EXPECT_EQ(Count(TaskType::ActiveDaily), 1) << "same day: no second login";
}

TEST_F(TaskManagerTest, ARebuildStartsTheCitysDayOverAtOnce) {
    Tasks();
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    ASSERT_TRUE(Tasks().GetReward(Task(TaskType::MergeHouse)));
    Tasks().ResetTaskWhenRebuild();
    EXPECT_EQ(Count(TaskType::MergeHouse), 0);
    EXPECT_EQ(Count(TaskType::ActiveDaily), 1);
    EXPECT_FALSE(Tasks().IsTaskGotToday(Task(TaskType::MergeHouse)));
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TASK_LAST_DAYShanghai"), "2024-05-01");
}

TEST_F(TaskManagerTest, UnreadableStoredValuesReadAsAbsent) {
    PersistenDataHelper::SetString("TASK_MERGE_HOUSEShanghai", "lots");
    PersistenDataHelper::SetInt("ShanghaiTASK1", 5);
    PersistenDataHelper::SetInt("TASK_LAST_DAYShanghai", 20240501);
    Tasks();
    // The day was not text: a first start, so the login counts.
    EXPECT_EQ(Count(TaskType::ActiveDaily), 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TASK_LAST_DAYShanghai"), "2024-05-01");
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("TASK_LAST_DAYShanghai_UNREADABLE"), 20240501);
    // A counter of the wrong kind counts from 0 again; the old value is kept aside once.
    PersistenDataHelper::SetString("TASK_MERGE_HOUSEShanghai", "lots");
    Publish(EventDefine::MergeHouse);
    EXPECT_EQ(Count(TaskType::MergeHouse), 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TASK_MERGE_HOUSEShanghai_UNREADABLE"), "lots");
    EXPECT_EQ(CountLogs("stored \"TASK_MERGE_HOUSEShanghai\""), 1);
}

class TaskTableTest : public TaskManagerTest {
protected:
    void SetUp() override {
        csv["CSV/task"] = std::string("id,title,type,icon,reward,target\nint,string,string,string,int,int\nx,x,x,x,x,x\n") +
                          "1,Watch {0} videos,AD,task_ad,10,2\n"
                          "2,Fly {0} kites,Kites,task_ad,10,2\n"
                          "3,Watch {0} videos again,AD,task_ad,10,2\n"
                          "4,Log in today,ActiveDaily,task_login,3,1\n";
        TaskManagerTest::SetUp();
    }
};

TEST_F(TaskTableTest, UnknownAndRepeatedTypesAreSkipped) {
    ASSERT_EQ(Tasks().taskSDatas.size(), 2u);
    EXPECT_EQ(Task(TaskType::AD).id, 1);
    EXPECT_EQ(CountLogs("unknown type \"Kites\""), 1);
    EXPECT_EQ(CountLogs("repeats the type \"AD\""), 1);
}

}  // namespace
}  // namespace goalstest
