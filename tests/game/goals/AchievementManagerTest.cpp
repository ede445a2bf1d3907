// Achievements: one entry per chain (its first unclaimed step, or its claimed last step), claims that
// pay coins or a spawn level once, a dangling next that ends the chain, the rebuild reset and the
// completion report.
#include "game/goals/AchievementManager.h"
#include "game/goals/AchievementUI.h"
#include "tests/game/goals/GoalsFixture.h"

namespace goalstest {
namespace {

class AchievementTest : public GoalsFixture {
protected:
    void SetUp() override {
        csv["CSV/achievement"] = std::string(
                                     "id,title,type,icon,level,reward,rewardType,target,next\n"
                                     "int,string,string,string,int,int,int,int,int\nx,x,x,x,x,x,x,x,x\n") +
                                 "1,Discover a level {0} fish,Discover,ach_discover,1,3,2,3,2\n"
                                 "2,Discover a level {0} fish,Discover,ach_discover,2,4,2,5,3\n"
                                 "3,Discover a level {0} fish,Discover,ach_discover,3,5,2,8,0\n"
                                 "10,Merge fish {0} times,MergeCount,ach_merge,1,30,1,2,11\n"
                                 "11,Merge fish {0} times,MergeCount,ach_merge,2,60,1,4,99\n"
                                 "20,Merge fish {0} times,TapTap,ach_merge,1,30,1,2,0\n"
                                 "30,Watch {0} videos,WatchADs,ach_video,1,60,1,1,0\n"
                                 "40,Fly {0} kites,Kites,ach_video,1,60,1,1,0\n";
        GoalsFixture::SetUp();
    }
    void TearDown() override {
        GoalsFixture::TearDown();
    }
    AchievementManager& Achi() { return AchievementManager::Instance(); }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const Achievement& a : Achi().GetCurrentAchiList()) ids.push_back(a.id * (a.isGet ? -1 : 1));
        return ids;
    }
    Achievement Entry(int id) {
        for (const Achievement& a : Achi().GetCurrentAchiList())
            if (a.id == id) return a;
        return {};
    }
    City& CityNow() { return CityManager::Instance().currentCity(); }
};

TEST_F(AchievementTest, EachChainShowsItsFirstUnclaimedStepOrItsClaimedLastStep) {
    EXPECT_EQ(Ids(), (std::vector<int>{1, 10, 20, 30}));
    EXPECT_EQ(CountLogs("unknown type \"Kites\""), 1);
    PersistenDataHelper::SetInt("Shanghai_achi_1", 1);
    PersistenDataHelper::SetInt("Shanghai_achi_2", 1);
    PersistenDataHelper::SetInt("Shanghai_achi_3", 1);
    // Step 11 is claimed and names a row that does not exist: the chain ends there.
    PersistenDataHelper::SetInt("Shanghai_achi_10", 1);
    PersistenDataHelper::SetInt("Shanghai_achi_11", 1);
    EXPECT_EQ(Ids(), (std::vector<int>{-3, -11, 20, 30}));
    // Ads off: no video achievements.
    GoalsLinks::Current().openAd = [] { return false; };
    EXPECT_EQ(Ids(), (std::vector<int>{-3, -11, 20}));
}

TEST_F(AchievementTest, ClaimsPayOnceInCoinsOrASpawnLevel) {
    CityNow().mergeCount = 2;
    CityNow().discoverRebuild = 3;
    CityNow().spawnLevel = 6;
    EXPECT_TRUE(Achi().shouldDisplayRedDot());
    Achievement merge = Entry(10);
    ASSERT_TRUE(Achi().AchievementGet(merge));
    EXPECT_FALSE(Achi().AchievementGet(merge)) << "second tap";
    EXPECT_EQ(BoardLinks::Coins(), 30 * kIncome * 2);
    // The spawn step sets the level it names, even below the current one.
    Achievement discover = Entry(1);
    ASSERT_TRUE(Achi().AchievementGet(discover));
    EXPECT_EQ(CityNow().spawnLevel, 3);
    // TapTap counts the same merges.
    EXPECT_TRUE(Achi().IsClaimable(Entry(20)));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 11, 20, 30}));
}

TEST_F(AchievementTest, ARebuildReopensOnlyTheShownSteps) {
    PersistenDataHelper::SetInt("Shanghai_achi_1", 1);
    PersistenDataHelper::SetInt("Shanghai_achi_2", 1);
    PersistenDataHelper::SetInt("Shanghai_achi_3", 1);
    Achi().ResetAchi();
    EXPECT_TRUE(Achi().GetIsAchiRewarded(1));
    EXPECT_FALSE(Achi().GetIsAchiRewarded(3));
    EXPECT_EQ(Ids(), (std::vector<int>{3, 10, 20, 30}));
}

TEST_F(AchievementTest, CompletionIsCountedAndReportedOnce) {
    EXPECT_FALSE(Achi().DiscoverNewAchi());
    CityNow().mergeCount = 2;
    EXPECT_TRUE(Achi().DiscoverNewAchi());
    EXPECT_EQ(Achi().AchiNoGetRewardCount(), 2);  // MergeCount and TapTap
    EXPECT_FALSE(Achi().DiscoverNewAchi());
    EXPECT_EQ(CountEvents("Marivane_Achievement_Complete"), 2);
    EXPECT_TRUE(Achi().GetIsAchiRecorded(10));
}

}  // namespace
}  // namespace goalstest
