// Quests: the active quest from the stored id, counting only its own type, collecting along the chain
// and back to its start, a missing id falling back to key 1, and the per-city chains.
#include "tests/game/goals/GoalsFixture.h"

namespace goalstest {
namespace {

class QuestTest : public GoalsFixture {
protected:
    void SetUp() override {
        csv["CSV/quest"] = std::string("id,title,type,icon,reward,target,next\nint,string,string,string,int,int,int\nx,x,x,x,x,x,x\n") +
                           "1,Merge fish {0} times,MergeHouse,quest_merge,3,2,2\n"
                           "2,Buy {0} fish,BuyBuilding,quest_buy,5,1,0\n"
                           "5,Watch {0} video,AD,quest_ad,20,1,9\n";
        GoalsFixture::SetUp();
    }
    QuestManager& Quests() {
        QuestManager& qm = QuestManager::Instance();
        qm.Init();
        return qm;
    }
    int ActiveId() { return Quests().GetCurQuestData() ? Quests().GetCurQuestData()->id : -1; }
};

TEST_F(QuestTest, TheChainRunsFromTheFirstRowAndStartsOverAfterItsEnd) {
    EXPECT_EQ(ActiveId(), 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("QUEST_CURRENT_IDShanghai"), 1);
    Publish(EventDefine::BuyHouse);
    Publish(EventDefine::MergeHouse);
    EXPECT_EQ(Quests().GetCurrentQuestPercent(), 1) << "only the active type counts";
    EXPECT_FALSE(Quests().FinishQuest(Quests().GetCurQuestData(), 1)) << "below target";
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    EXPECT_TRUE(Quests().ShouldShowRedDot());
    ASSERT_TRUE(Quests().FinishQuest(Quests().GetCurQuestData(), 1));
    EXPECT_EQ(BoardLinks::Coins(), 3 * kIncome);
    EXPECT_EQ(ActiveId(), 2);
    EXPECT_EQ(Quests().GetCurrentQuestPercent(), 0);
    Publish(EventDefine::BuyHouse);
    ASSERT_TRUE(Quests().FinishQuest(Quests().GetCurQuestData(), 3));
    EXPECT_EQ(BoardLinks::Coins(), 3 * kIncome + 5 * kIncome * 3);
    EXPECT_EQ(ActiveId(), 1) << "next 0: back to the first row";
}

TEST_F(QuestTest, AStoredIdThatNamesNoRowFallsBackToKeyOne) {
    for (int32_t stored : {9, 5}) {
        PersistenDataHelper::SetInt("QUEST_CURRENT_IDShanghai", stored);
        Quests().FindCurrentAcceptQuest();
        EXPECT_EQ(ActiveId(), stored == 9 ? 1 : 5) << stored;
    }
    // Quest 5's next (9) names no row: collecting it lands on key 1.
    Publish(EventDefine::ADVideoComplete);
    ASSERT_TRUE(Quests().FinishQuest(Quests().GetCurQuestData(), 1));
    EXPECT_EQ(ActiveId(), 1);
    // A stored id of the wrong kind reads as none chosen: the first row.
    PersistenDataHelper::SetString("QUEST_CURRENT_IDShanghai", "two");
    Quests().FindCurrentAcceptQuest();
    EXPECT_EQ(ActiveId(), 1);
}

TEST_F(QuestTest, EachCityAndARebuildChooseTheirQuestAtOnce) {
    ASSERT_EQ(ActiveId(), 1);
    Publish(EventDefine::MergeHouse);
    Publish(EventDefine::MergeHouse);
    ASSERT_TRUE(Quests().FinishQuest(Quests().GetCurQuestData(), 1));
    ASSERT_EQ(ActiveId(), 2);
    CityManager::Instance().ChangeCity("Guangzhou");
    EXPECT_EQ(ActiveId(), 1) << "a new city starts its own chain";
    Publish(EventDefine::MergeHouse);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("QUEST_CURRENT_PERCENTGuangzhou"), 1);
    CityManager::Instance().ChangeCity("Shanghai");
    EXPECT_EQ(ActiveId(), 2);
    Quests().ResetQuest();
    EXPECT_EQ(ActiveId(), 1);
    EXPECT_EQ(Quests().GetCurrentQuestPercent(), 0);
}

}  // namespace
}  // namespace goalstest
