// The flop-card game and its reward dialog on the real main scene with the desktop test ad.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/Controls.h"
#include "game/board/LevelProgress.h"
#include "game/rewards/FlopUI.h"
#include "game/rewards/RewardUI.h"
#include "game/rewards/RewardsFeature.h"
#include "game/services/Nexo.h"
#include "game/shell/notifications/AndroidNotification.h"
#include "game/shell/RouterManager.h"
#include "tests/scene/RewardsSceneFixture.h"

namespace {

constexpr const char* kFlop = "/DialogCanvas/FlopUI";
constexpr const char* kRewardAd = "/DialogCanvas/RewardUI/Panel/ADBtn";
constexpr const char* kRewardOk = "/DialogCanvas/RewardUI/Panel/OkBtn";

class FlopCardsTest : public rewardstest::RewardsSceneFixture {
protected:
    void TearDown() override {
        FlopUI::isPlaying = false;
        RewardsSceneFixture::TearDown();
    }
    void InstallBoosts() {
        RewardBuffs::Handlers h;
        h.addFasterBoxTime = [this](int32_t s) { crazy += s; };
        h.addAutoMergeTime = [this](int32_t s) { autoMerge += s; };
        RewardBuffs::Install(h);
    }
    std::vector<CardType> Shown() const {
        std::vector<CardType> out;
        for (const auto& c : FlopUI::instance->cards) out.push_back(c->shownType);
        return out;
    }
    int crazy = 0, autoMerge = 0;
};

// A tapped remote push starts the game only when its switch is on.
TEST_F(FlopCardsTest, ARemotePushStartsTheGameWhenItsSwitchIsOn) {
    StartWithVideos();
    Nexo::ABTest& ab = NEXO::Instance().ABTest();
    const auto configured = ab.DefaultParams();
    AndroidNotification::RouteByRemoteNotification();
    EXPECT_FALSE(Showing(kFlop));
    auto on = configured;
    on["has_card_game"] = "true";
    ab.loadConfigurationWithDefaultParams(on);
    AndroidNotification::RouteByRemoteNotification();
    EXPECT_TRUE(Showing(kFlop));
    EXPECT_TRUE(FlopUI::isPlaying);
    ab.loadConfigurationWithDefaultParams(configured);
}

TEST_F(FlopCardsTest, OnePickShowsAPrizeTheOthersShowTheRestThenTheRewardDialogOpens) {
    StartWithVideos();
    ASSERT_TRUE(RouterManager::Open(RewardsFeature::kFlopRoute));
    ASSERT_TRUE(Showing(kFlop));
    EXPECT_TRUE(FlopUI::isPlaying);
    // Face up in type order first.
    const std::vector<CardType> first = Shown();
    for (int i = 0; i < kCardTypeCount; ++i) EXPECT_EQ(first[static_cast<size_t>(i)], static_cast<CardType>(i));
    RouterManager::Open(RewardsFeature::kFlopRoute);  // nothing while a game runs
    Seconds(6.0f);
    Tap("/DialogCanvas/FlopUI/Panel/CardRoot/Card0");
    Tap("/DialogCanvas/FlopUI/Panel/CardRoot/Card1");  // one pick only
    Seconds(4.0f);
    EXPECT_FALSE(Showing(kFlop));
    const std::vector<CardType> shown = Shown();
    EXPECT_NE(shown[0], CardType::Puzzle);
    EXPECT_EQ(std::set<CardType>(shown.begin(), shown.end()).size(), 6u);
    EXPECT_EQ(RewardUI::instance->shownType, shown[0]);
    EXPECT_TRUE(Showing("/DialogCanvas/RewardUI/Panel"));
    EXPECT_EQ(Showing(kRewardAd), RewardUI::Pays(shown[0]));
}

TEST_F(FlopCardsTest, APayingCardPaysOnceForAVideoAndNothingWhenTheVideoFails) {
    StartWithVideos();
    InstallBoosts();
    struct Case {
        CardType type;
        bool failShow;
        int crazy, autoMerge;
    } cases[] = {{CardType::CrazyMode, false, 180, 0}, {CardType::AutoMerge, false, 0, 180}, {CardType::CrazyMode, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        crazy = autoMerge = 0;
        Settings::Set(SettingsKey::TestAdFailShow, c.failShow ? "true" : "false");
        WaitForVideo();
        FlopUI::isPlaying = true;
        RewardUI::Instance()->onGameOver = [] { FlopUI::GameOver(); };
        RewardUI::instance->Show(c.type);
        Frames(2);
        Tap(kRewardAd);
        if (c.failShow) {
            Seconds(0.5f);
            EXPECT_TRUE(NotReadyShown());
            NoticeUI::instance->OnCloseClick();
        } else {
            FinishVideo();
        }
        EXPECT_EQ(crazy, c.crazy);
        EXPECT_EQ(autoMerge, c.autoMerge);
        EXPECT_FALSE(FlopUI::isPlaying);
    }
}

TEST_F(FlopCardsTest, CardsThatPayNothingOfferNoVideo) {
    StartGame();
    for (CardType t : {CardType::Puzzle, CardType::Spin1, CardType::Spin3}) {
        SCOPED_TRACE(static_cast<int>(t));
        FlopUI::isPlaying = true;
        RewardUI::Instance()->onGameOver = [] { FlopUI::GameOver(); };
        RewardUI::instance->Show(t);
        Frames(2);
        EXPECT_FALSE(Showing(kRewardAd));
        Tap(kRewardOk);
        EXPECT_FALSE(FlopUI::isPlaying);
        EXPECT_FALSE(Showing("/DialogCanvas/RewardUI/Panel"));
    }
    // A new tank pays while there is one to open.
    EXPECT_TRUE(RewardUI::Pays(CardType::Kennel));
    const int32_t grid = LevelProgress::instance->GetGridCount();
    EXPECT_TRUE(RewardUI::Reward(CardType::Kennel));
    EXPECT_EQ(LevelProgress::instance->GetGridCount(), grid + 1);
}

}  // namespace
