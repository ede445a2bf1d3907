#include "game/services/TestAdMediation.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPrefStore.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/ServicesLinks.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"

namespace {

struct RecordingView : ITestAdView {
    void Open(const std::string&, bool rewarded, int countdown) override {
        log.push_back(std::string("open ") + (rewarded ? "reward " : "interstitial ") + std::to_string(countdown));
    }
    void SetCountdown(int left, bool earned) override {
        if (earned) log.push_back("earned");
        lastCountdown = left;
    }
    void Close() override { log.push_back("close"); }
    std::vector<std::string> log;
    int lastCountdown = -1;
};

// The ad manager driving the desktop test ad, frame by frame.
class TestAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        PersistenDataHelper::SetStore(&store);
        store.SetInt("GDPR_ACCEPTED", 1);
        store.SetInt("shouldShowLaunchInterstialAdsKey", 1);
        Settings::ResetToDefaults();
        Settings::Set(SettingsKey::TestAdLoadMs, "100");
        Settings::Set(SettingsKey::TestAdCountdownSeconds, "2");
        ServicesLinks::Current().videoNotReady = [this] { events.push_back("not ready"); };
    }
    void TearDown() override {
        manager.reset();
        ServicesLinks::Reset();
        Settings::ResetToDefaults();
        PersistenDataHelper::SetStore(nullptr);
    }
    void Make() {
        auto m = std::make_unique<TestAdMediation>();
        ad = m.get();
        ad->SetView(&view);
        manager = std::make_unique<VelaAdManager>(std::move(m));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) manager->Update(0.1f);
    }
    void Show() {
        manager->ShowRewardedAD([this](const std::string&) { events.push_back("shown"); },
                                [this](const std::string&) { events.push_back("click"); },
                                [this](const std::string&) { events.push_back("close"); },
                                [this](const std::string&, const AdReward& r) {
                                    events.push_back("reward " + std::to_string(r.Amount));
                                },
                                [this](const std::string&, int32_t code) { events.push_back("fail " + std::to_string(code)); });
    }

    eng::MemoryPrefStore store;
    RecordingView view;
    TestAdMediation* ad = nullptr;
    std::unique_ptr<VelaAdManager> manager;
    std::vector<std::string> events;
};

TEST_F(TestAdTest, CountdownEarnsTheRewardAndCloseEndsTheVideo) {
    Make();
    Frames(5);  // initialised and both reward units loaded
    ASSERT_TRUE(ad->IsRewardedAdReady(Settings::Get(SettingsKey::AdUnitReward1)));
    Show();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
    ad->RunCommand("ad click");
    ad->OnCloseTapped();  // a skip before the end earns nothing
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "click", "close"}));

    Frames(3);
    events.clear();
    Show();
    Frames(25);
    ad->OnCloseTapped();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "reward 1", "close"}));
    EXPECT_EQ(view.log.back(), "close");
    EXPECT_FALSE(manager->isShowingReward);
}

// The forced full-screen ad stays away on the desktop unless the settings turn it on; reward videos stay.
TEST_F(TestAdTest, InterstitialsStayOffUnlessTheSettingsTurnThemOn) {
    Make();
    Frames(5);
    const std::string launch = Settings::Get(SettingsKey::AdUnitInterstitialLaunch);
    EXPECT_FALSE(ad->IsInterstitialReady(launch));
    EXPECT_TRUE(ad->IsRewardedAdReady(Settings::Get(SettingsKey::AdUnitReward1)));
    manager->showLaunchInterstitialAds();
    Frames(3);
    EXPECT_FALSE(manager->launchInterstitialShowing);
    EXPECT_TRUE(view.log.empty());

    ASSERT_TRUE(ad->RunCommand("ad interstitial on"));
    ad->LoadInterstitial(launch);
    Frames(3);
    EXPECT_TRUE(ad->IsInterstitialReady(launch));
}

TEST_F(TestAdTest, LateAndOutOfOrderRewardStillPaysOnce) {
    Make();
    Frames(5);
    ASSERT_TRUE(ad->RunCommand("reward_after_close on"));
    ASSERT_TRUE(ad->RunCommand("delay 500"));
    Show();
    ad->RunCommand("finish");
    ad->OnCloseTapped();
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "close", "reward 1"}));
}

TEST_F(TestAdTest, FailuresReachTheFailCallbackAndTheNotReadyHook) {
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    Make();
    Frames(5);
    Show();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"fail -23", "not ready"}));
    EXPECT_FALSE(manager->isShowingReward);

}

TEST_F(TestAdTest, FailedLoadsLeaveNothingToShowAndScheduleARetry) {
    Settings::Set(SettingsKey::TestAdFailLoad, "true");
    Make();
    Frames(5);
    Show();
    EXPECT_EQ(events, (std::vector<std::string>{"fail 0", "not ready"}));
    EXPECT_FALSE(manager->PendingRewardRetries().empty());
}

TEST_F(TestAdTest, UnavailableSdkNeverStartsAndEveryRequestFails) {
    Settings::Set(SettingsKey::TestAdAvailable, "false");
    Make();
    Frames(5);
    Show();
    EXPECT_EQ(events, (std::vector<std::string>{"fail 0", "not ready"}));
    EXPECT_TRUE(view.log.empty());
}

}  // namespace
