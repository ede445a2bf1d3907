// The boosts on the real main scene with the desktop test ad: double income bought by video, the ad
// pause, and the timers of the boost strip.
#include <gtest/gtest.h>

#include "game/board/HouseSpawnerLinks.h"
#include "game/core/EventManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHooks.h"
#include "game/services/ServicesLinks.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/TextConst.h"
#include "tests/scene/EconomySceneFixture.h"

namespace {

using Buff = BuffManager::Buff;

class BuffSceneTest : public scenetest::EconomySceneFixture {};

TEST_F(BuffSceneTest, DoubleIncomeByVideoGivesTwoHoursThenFourMoreWhicheverWayTheRewardArrives) {
    for (bool rewardAfterClose : {false, true}) {
        SCOPED_TRACE(rewardAfterClose ? "reward after the close" : "reward before the close");
        store.live.DeleteAll();
        store.disk.DeleteAll();
        StoreFirstRunSeen();
        Settings::Set(SettingsKey::TestAdRewardAfterClose, rewardAfterClose ? "true" : "false");
        StartWithVideos();
        auto income = [](int64_t factor) {
            return CurrencyManager::GetSuffix(CityManager::Instance().GetIncrease() * factor) + "/s";
        };

        Tap("/Canvas/BuffBar/DoubleIncomeBtn");
        ASSERT_TRUE(DoubleIncome::instance->IsShowing());
        EXPECT_TRUE(Showing("/DialogCanvas/DoubleIncome/Panel/Give2Hours"));
        Tap("/DialogCanvas/DoubleIncome/Panel/VideoBtn");
        // A 30-second video: the boost does not run while it shows.
        WatchVideo(30);
        EXPECT_FALSE(DoubleIncome::instance->IsShowing());
        EXPECT_NEAR(Buffs().RemainSeconds(Buff::DoubleIncome), 7200, 2);
        EXPECT_TRUE(DoubleIncome::IsDoubleCoin);
        EXPECT_EQ(TextAt("/Canvas/TopBar/Income/Value"), income(2));
        EXPECT_EQ(TextAt("/Canvas/BuffBar/DoubleIncomeBtn/Timer/Text").substr(0, 4), "2:00");

        WaitForVideo();
        Tap("/Canvas/BuffBar/DoubleIncomeBtn");
        EXPECT_TRUE(Showing("/DialogCanvas/DoubleIncome/Panel/Give4Hours"));
        Tap("/DialogCanvas/DoubleIncome/Panel/VideoBtn");
        WatchVideo(30);
        EXPECT_NEAR(Buffs().RemainSeconds(Buff::DoubleIncome), 7200 + 14400, 4);

        eng::WallClock::Set(eng::WallClock::NowMs() + 21601 * 1000LL);
        Frames(2);
        EXPECT_FALSE(DoubleIncome::IsDoubleCoin);
        EXPECT_EQ(TextAt("/Canvas/TopBar/Income/Value"), income(1));
        EXPECT_FALSE(Showing("/Canvas/BuffBar/DoubleIncomeBtn/Timer"));
        StopGame();
    }
}

TEST_F(BuffSceneTest, AFailedVideoGrantsNothingAndShowsTheNoticeOnce) {
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    StartWithVideos();
    int opened = 0;
    auto keep = ServicesLinks::Current().videoNotReady;
    ServicesLinks::Current().videoNotReady = [&opened, keep] {
        ++opened;
        keep();
    };
    Tap("/Canvas/BuffBar/DoubleIncomeBtn");
    Tap("/DialogCanvas/DoubleIncome/Panel/VideoBtn");
    Seconds(0.5f);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(NoticeUI::Instance()->IsShowing());
    EXPECT_EQ(NoticeUI::Instance()->contentText->text(), TextConst::VIDEO_NOT_READY);
    EXPECT_FALSE(Buffs().HasDoubleIncomeBuff());
    ServicesLinks::Current().videoNotReady = keep;
}

TEST_F(BuffSceneTest, BoxBoostTimersShowWhileTheyRunAndTheSpawnerFeelsThem) {
    StartGame();
    EXPECT_FALSE(Showing("/Canvas/BuffBar/BetterBox"));
    Buffs().AddFasterBoxTime(120);
    Buffs().AddBetterBoxTime(65);
    Frames(2);
    EXPECT_TRUE(Showing("/Canvas/BuffBar/FasterBox"));
    EXPECT_EQ(TextAt("/Canvas/BuffBar/FasterBox/Timer/Text"), "2:00");
    EXPECT_EQ(TextAt("/Canvas/BuffBar/BetterBox/Timer/Text"), "1:05");
    EXPECT_TRUE(HouseSpawnerLinks::Current().HasFasterBoxBuff());
    EXPECT_TRUE(HouseSpawnerLinks::Current().HasBetterBoxBuff());
    Tap("/Canvas/BuffBar/FasterBox");
    EXPECT_TRUE(FasterBox::instance->IsShowing());
    EXPECT_EQ(TextAt("/DialogCanvas/FasterBox/Panel/TimeText"), "00:02:00");
    eng::WallClock::Set(eng::WallClock::NowMs() + 121 * 1000LL);
    Frames(2);
    EXPECT_FALSE(Showing("/Canvas/BuffBar/FasterBox"));
    EXPECT_EQ(TextAt("/DialogCanvas/FasterBox/Panel/TimeText"), "00:00:00");
}

}  // namespace
