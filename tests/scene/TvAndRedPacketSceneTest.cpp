// The TV and the red packet on the real main scene: both stay away while their switches are off; the TV
// gives the day's boosts, and a packet drifts 30 s after the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/TimeUtils.h"
#include "game/rewards/RedPacketManager.h"
#include "game/rewards/TvAd.h"
#include "tests/scene/RewardsSceneFixture.h"

namespace {

constexpr const char* kTv = "/Canvas/TvAd/TvIcon";

class TvAndRedPacketTest : public rewardstest::RewardsSceneFixture {
protected:
    void InstallBoosts() {
        RewardBuffs::Handlers h;
        h.addFasterBoxTime = [this](int32_t) { given.push_back("crazy"); };
        h.addAutoMergeTime = [this](int32_t) { given.push_back("auto"); };
        h.addBetterBoxTime = [this](int32_t) { given.push_back("better"); };
        RewardBuffs::Install(h);
    }
    std::vector<std::string> given;
};

TEST_F(TvAndRedPacketTest, WithTheShippedSwitchesNeitherShows) {
    PersistenDataHelper::SetInt("CanSpawnRedPacket", 1);
    StartGame();
    for (int i = 0; i < 100; ++i) {
        Seconds(1);
        ASSERT_FALSE(Showing(kTv));
        ASSERT_FALSE(RedPacketManager::Instance->Floating());
    }
}

TEST_F(TvAndRedPacketTest, TheTvAppearsWhenItsSwitchTurnsOnAndItsBoostsRotate) {
    StartWithVideos();
    InstallBoosts();
    EXPECT_FALSE(Showing(kTv));
    ABTestHelper::Instance().Answers().SetOverride("HasHomeAd", 1);
    Seconds(1.1f);
    ASSERT_TRUE(Showing(kTv));
    TvAd& tv = *TvAd::instance;
    // The very first day in the first city: the bubble for 20 s.
    EXPECT_TRUE(tv.BubbleShown());
    Seconds(15);
    EXPECT_TRUE(tv.BubbleShown());
    Seconds(6);
    EXPECT_FALSE(tv.BubbleShown());

    // A tap plays a video whose reward is the boost, once.
    Tap(kTv);
    FinishVideo();
    EXPECT_EQ(given, (std::vector<std::string>{"auto"}));
    EXPECT_EQ(tv.adCount(), 1);
    for (int i = 0; i < 3; ++i) tv.GetBuffAward();
    EXPECT_EQ(given, (std::vector<std::string>{"auto", "crazy", "auto", "crazy"}));

    // The next day starts the count again and shows the bubble for 10 s.
    eng::WallClock::Set(eng::WallClock::NowMs() + 24 * 3600 * 1000LL);
    CityManager::Instance().ChangeCity("Shanghai");
    tv.GetBuffAward();
    EXPECT_EQ(given.back(), "auto");
    EXPECT_EQ(tv.adCount(), 1);
}

TEST_F(TvAndRedPacketTest, AStoredDayThatCannotBeReadIsANewDay) {
    PersistenDataHelper::SetString("TV_AD_DATEShanghai", "yesterday-ish");
    PersistenDataHelper::SetInt("TV_AD_COUNT_TODATEShanghai", 7);
    ABTestHelper::Instance().Answers().SetOverride("HasHomeAd", 1);
    StartGame();
    Seconds(1.1f);
    EXPECT_EQ(TvAd::instance->adCount(), 0);
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TV_AD_DATEShanghai"), TimeUtils::DateText(TimeUtils::GetTimeStamp()));
    EXPECT_EQ(PersistenDataHelper::Store().GetString("TV_AD_DATEShanghai_UNREADABLE"), "yesterday-ish");
    PersistenDataHelper::SetInt("TV_AD_COUNT_TODATEShanghai", -3);
    EXPECT_EQ(TvAd::instance->adCount(), 0);
}

TEST_F(TvAndRedPacketTest, RedPacketsDriftFromThirtySecondsOn) {
    ABTestHelper::Instance().Answers().SetOverride("GetRedPacketStyle", 2);
    PersistenDataHelper::SetInt("CanSpawnRedPacket", 1);
    StartGame();
    RedPacketManager& rp = *RedPacketManager::Instance;
    while (!rp.Floating() && eng::Time::time() < 40) Frames(1);
    EXPECT_NEAR(eng::Time::time(), 30, 0.2);
    // Left alone it drifts off; the next comes a minute after it left the screen.
    while (rp.Floating()) Frames(1);
    const double leftAt = eng::Time::time();
    while (!rp.Floating() && eng::Time::time() < leftAt + 70) Frames(1);
    EXPECT_NEAR(eng::Time::time() - leftAt, 60, 0.2);
    // A tap puts it back; the lucky-money dialog has no screen in this build.
    rp.OnPacketClick();
    EXPECT_FALSE(rp.Floating());

    // A value other than 1 switches them off and is rewritten.
    PersistenDataHelper::SetInt("CanSpawnRedPacket", 5);
    EXPECT_FALSE(RedPacketManager::CanSpawnRedPacket());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("CanSpawnRedPacket"), 0);
}

}  // namespace
