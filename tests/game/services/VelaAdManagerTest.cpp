#include "game/services/VelaAdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/ServicesLinks.h"
#include "game/services/Settings.h"
#include "FakeAdMediation.h"
#include "TestSupport.h"

namespace {

const std::string R1 = "00000000000000a1";
const std::string R2 = "00000000000000a2";
const std::string LAUNCH = "00000000000000b1";
const std::string INTER = "00000000000000b2";

int g_completed = 0;
void CountComplete(void*, EventArgs*) { ++g_completed; }

// What one ShowRewardedAD call saw.
struct Request {
    std::vector<std::string> events;
    VelaAdManager::UnitAction shown() {
        return [this](const std::string& u) { events.push_back("shown " + u); };
    }
    VelaAdManager::UnitAction click() {
        return [this](const std::string& u) { events.push_back("click " + u); };
    }
    VelaAdManager::UnitAction close() {
        return [this](const std::string& u) { events.push_back("close " + u); };
    }
    VelaAdManager::RewardAction reward() {
        return [this](const std::string& u, const AdReward& r) {
            events.push_back("reward " + u + " " + std::to_string(r.Amount));
        };
    }
    VelaAdManager::FailAction fail() {
        return [this](const std::string& u, int32_t code) { events.push_back("fail " + u + " " + std::to_string(code)); };
    }
};

class VelaAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PersistenDataHelper::SetStore(&store);
        Settings::ResetToDefaults();
        NEXO::Instance().Usage().OpenStore(":memory:");
        EventManager::Instance().AddEventListener(EventDefine::ADVideoComplete, &CountComplete);
        g_completed = 0;
        ServicesLinks::Current().videoNotReady = [this] { ++notReady; };
    }
    void TearDown() override {
        manager.reset();
        EventManager::Instance().RemoveEventListener(EventDefine::ADVideoComplete, &CountComplete);
        ServicesLinks::Reset();
        NEXO::Instance().Usage().CloseStore();
        PersistenDataHelper::SetStore(nullptr);
    }

    // A manager whose SDK has started and reported itself initialised.
    void Start(bool consent = true) {
        if (consent) store.SetInt("GDPR_ACCEPTED", 1);
        auto m = std::make_unique<FakeAdMediation>();
        sdk = m.get();
        manager = std::make_unique<VelaAdManager>(std::move(m));
        if (manager->isInitAdManager) sdk->listener->OnSdkInitialized();
        sdk->TakeCalls();
    }

    void Show(Request& r, bool notify = true) {
        manager->ShowRewardedAD(r.shown(), r.click(), r.close(), r.reward(), r.fail(), notify);
    }

    eng::MemoryPrefStore store;
    std::unique_ptr<VelaAdManager> manager;
    FakeAdMediation* sdk = nullptr;
    int notReady = 0;
};

TEST_F(VelaAdManagerTest, SdkStartsOnlyAfterConsentAndFirstRunSkipsTheLaunchInterstitial) {
    Start(false);
    EXPECT_FALSE(manager->isInitAdManager);
    manager->Update(0.016f);
    EXPECT_FALSE(manager->isInitAdManager);

    store.SetInt("GDPR_ACCEPTED", 1);
    manager->Update(0.016f);
    ASSERT_TRUE(manager->isInitAdManager);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"Initialize"}));
    sdk->listener->OnSdkInitialized();
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"LoadRewardedAd " + R1, "LoadRewardedAd " + R2}));
    EXPECT_EQ(store.GetInt("shouldShowLaunchInterstialAdsKey"), 1);

    // Second run: the launch unit is loaded at start and shown at the end of the launch page when ready.
    manager.reset();
    Start();
    sdk->ready.insert(LAUNCH);
    manager->showLaunchInterstitialAds();
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"ShowInterstitial " + LAUNCH}));
}

TEST_F(VelaAdManagerTest, RewardOnlyInTheRewardCallbackAndCompletionOnTheNextFrame) {
    Start();
    sdk->ready.insert(R1);
    Request r;
    Show(r);
    ASSERT_TRUE(manager->isShowingReward);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"ShowRewardedAd " + R1}));

    sdk->listener->OnRewardedAdDisplayed(R1);
    sdk->listener->OnRewardedAdClicked(R1);
    sdk->listener->OnRewardedAdReceivedReward(R1, {"coins", 1});
    sdk->listener->OnRewardedAdHidden(R1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"shown " + R1, "click " + R1, "reward " + R1 + " 1", "close " + R1}));
    EXPECT_FALSE(manager->isShowingReward);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"LoadRewardedAd " + R1}));
    EXPECT_EQ(g_completed, 0);
    manager->Update(0.016f);
    EXPECT_EQ(g_completed, 1);
    manager->Update(0.016f);
    EXPECT_EQ(g_completed, 1);
    EXPECT_EQ(notReady, 0);
}

TEST_F(VelaAdManagerTest, NothingReadyRecordsBothUnitsLoadsBothAndFails) {
    Start();
    UsageRecorder rec;
    Request r;
    Show(r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"fail " + R1 + " 0"}));
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"LoadRewardedAd " + R1, "LoadRewardedAd " + R2}));
    std::vector<std::string> shouldShow;
    for (const auto& c : rec.calls) {
        if (c.op == "recordADShouldShow") shouldShow.push_back(std::to_string(c.detail["ad_space"].get<int>()));
    }
    EXPECT_EQ(shouldShow, (std::vector<std::string>{"1000002", "1000003"}));

    // Each request that finds nothing ready gets its own failure; a web page host reports it itself.
    Request page;
    Show(page, false);
    EXPECT_EQ(page.events.size(), 1u);
    EXPECT_EQ(notReady, 1);
}

TEST_F(VelaAdManagerTest, SecondUnitIsTheFallbackAndARequestDuringAShowIsDropped) {
    Start();
    sdk->ready.insert(R2);
    Request first;
    Show(first);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"ShowRewardedAd " + R2}));
    Request second;
    Show(second);
    EXPECT_TRUE(second.events.empty());
    EXPECT_TRUE(sdk->TakeCalls().empty());

    sdk->listener->OnRewardedAdDisplayFailed(R2, -23);
    EXPECT_EQ(first.events, (std::vector<std::string>{"fail " + R2 + " -23"}));
    EXPECT_EQ(notReady, 1);
    EXPECT_FALSE(manager->isShowingReward);
    manager->Update(0.016f);
    EXPECT_EQ(g_completed, 0);

    sdk->ready.insert(R1);
    Request third;
    Show(third);
    EXPECT_TRUE(manager->isShowingReward);
}

TEST_F(VelaAdManagerTest, LateRewardGoesToTheRequestItBelongsTo) {
    Start();
    sdk->ready.insert(R1);
    Request first;
    Show(first);
    sdk->listener->OnRewardedAdDisplayed(R1);
    sdk->listener->OnRewardedAdHidden(R1);
    manager->Update(1.0f);

    sdk->ready.insert(R1);
    Request second;
    Show(second);
    sdk->listener->OnRewardedAdReceivedReward(R1, {"coins", 1});  // the first video's reward, late
    EXPECT_EQ(first.events.back(), "reward " + R1 + " 1");
    EXPECT_TRUE(second.events.empty());

    sdk->listener->OnRewardedAdDisplayed(R1);
    sdk->listener->OnRewardedAdReceivedReward(R1, {"coins", 1});
    sdk->listener->OnRewardedAdReceivedReward(R1, {"coins", 1});  // a duplicate pays nothing
    sdk->listener->OnRewardedAdHidden(R1);
    EXPECT_EQ(second.events, (std::vector<std::string>{"shown " + R1, "reward " + R1 + " 1", "close " + R1}));
    EXPECT_EQ(std::count(first.events.begin(), first.events.end(), "reward " + R1 + " 1"), 1);
}

TEST_F(VelaAdManagerTest, RewardLoadFailuresBackOffTwoToTheNUntilTheTenth) {
    Start();
    std::vector<float> waits;
    for (int failure = 1; failure <= 11; ++failure) {
        sdk->listener->OnRewardedAdLoadFailed(R1, -1);
        manager->Update(0.0f);
        auto pending = manager->PendingRewardRetries();
        waits.push_back(pending.empty() ? 0.0f : pending.back());
        // Let the retry run out, so each failure is the answer to the previous retry.
        for (float left = pending.empty() ? 0.0f : pending.back(); left > 0.0f; left -= 1.0f) manager->Update(1.0f);
    }
    EXPECT_EQ(waits, (std::vector<float>{2, 4, 8, 16, 32, 64, 128, 256, 512, 0, 0}));

    // A successful load starts the count again.
    sdk->listener->OnRewardedAdLoaded(R1);
    sdk->listener->OnRewardedAdLoadFailed(R1, -1);
    manager->Update(0.0f);
    EXPECT_EQ(manager->PendingRewardRetries(), (std::vector<float>{2}));
}

TEST_F(VelaAdManagerTest, RetryRunsAfterItsDelayAndLoadsBothRewardUnits) {
    Start();
    sdk->listener->OnRewardedAdLoadFailed(R1, -1);
    manager->Update(0.5f);  // scheduled this frame; the wait starts now
    sdk->TakeCalls();
    manager->Update(1.0f);
    EXPECT_TRUE(sdk->TakeCalls().empty());
    manager->Update(1.0f);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"LoadRewardedAd " + R1, "LoadRewardedAd " + R2}));
}

TEST_F(VelaAdManagerTest, LaunchInterstitialFailureRetriesOnTheNextFrameThenBacksOffOnTheRegularUnit) {
    Start();
    sdk->listener->OnInterstitialLoadFailed(LAUNCH, -1);
    EXPECT_TRUE(sdk->TakeCalls().empty());  // not from inside the failure
    manager->Update(0.016f);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"LoadInterstitial " + LAUNCH}));
    EXPECT_EQ(manager->interstitialRetryAttempt, 0);

    manager->showLaunchInterstitialAds();
    sdk->listener->OnInterstitialLoadFailed(LAUNCH, -1);
    manager->Update(0.0f);
    EXPECT_EQ(manager->PendingInterstitialRetries(), (std::vector<float>{2}));
    sdk->TakeCalls();
    manager->Update(2.0f);
    EXPECT_EQ(sdk->TakeCalls(), (std::vector<std::string>{"LoadInterstitial " + INTER}));
}

TEST_F(VelaAdManagerTest, InterstitialDisplayedPublishesCompletionAndFunnelRecordsCarryTheSearchId) {
    Start();
    UsageRecorder rec;
    sdk->listener->OnInterstitialLoadFailed(INTER, -1);
    manager->showInterstitialAD();  // not ready: requests a load
    ASSERT_FALSE(manager->searchId_Int.empty());
    EXPECT_EQ(manager->searchId_Int.size(), 36u);
    sdk->listener->OnInterstitialLoaded(INTER);
    sdk->listener->OnInterstitialDisplayed(INTER);
    manager->Update(0.016f);
    EXPECT_EQ(g_completed, 1);

    std::vector<std::string> ops = rec.Ops();
    EXPECT_EQ(ops, (std::vector<std::string>{"recordADShouldShow", "record vrk_ad_should_show", "recordAdRequest",
                                             "sendSSPRequest", "record vrk_ad_request", "sendSSPFill", "recordADShown",
                                             "sendSSPEd", "record vrk_ad_shown"}));
    for (const auto& c : rec.calls) {
        if (c.op.starts_with("sendSSP")) {
            EXPECT_EQ(c.detail["searchId"], manager->searchId_Int);
            EXPECT_EQ(c.detail["ssp_id"], 20);
            EXPECT_EQ(c.detail["placement_id"], INTER);
            EXPECT_EQ(c.detail["ad_space"], 1000001);
        }
        if (c.path == "vrk_ad_shown") {
            EXPECT_EQ(c.params.dump(), R"({"adspace":")" + INTER + R"("})");
        }
    }
}

TEST_F(VelaAdManagerTest, SdkKeyIsHandedOverButNeverLogged) {
    const std::string key = std::string(43, 'k') + "_" + std::string(42, 'Q');
    ASSERT_TRUE(Settings::Set(SettingsKey::SdkKey, key));
    std::string logged;
    int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view, std::string_view m) { logged += m; });
    Start();
    eng::Log::RemoveSink(sink);
    EXPECT_EQ(sdk->sdkKey, key);
    EXPECT_EQ(logged.find(key), std::string::npos);
    EXPECT_NE(logged.find("key length 86"), std::string::npos);
}

}  // namespace
