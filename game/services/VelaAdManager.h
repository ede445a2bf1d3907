#pragma once
// The one gateway between the game and the ad mediation SDK. It starts the SDK once the player has accepted
// the consent question, keeps both reward-video units loaded (and, from the second run on, the launch
// interstitial), retries failed loads after 2, 4, ... 512 seconds, shows reward videos under the five-callback
// contract, shows the launch interstitial when the launch page ends, writes the ad-funnel records and
// publishes ADVideoComplete on the frame after an interstitial was displayed or a reward video closed.
//
// Reward-video contract: pass all five callbacks; the reward is granted in the reward callback only. A fail
// callback means no video will play: the manager then also runs ServicesLinks::VideoNotReady (game/main
// installs the "video not ready" notice there), unless the caller reports the failure itself (the web-page
// hosts).
// A request made while a video is on screen is dropped without any callback.
//
// While any ad covers the game the manager publishes ADShow (when it is displayed) and ADClose (when it is
// dismissed or fails to display), once each per ad; the boosts stand still in between.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdMediation.h"

struct AdsTuKey {
    // Unit ids and the ad-space base come from the settings file.
    static std::string TU_REWARD_1();
    static std::string TU_REWARD_2();
    static std::string TU_INTERSTITIAL_LAUNCH();
    static std::string TU_INTERSTITIAL();
    static int32_t TU_INTERSTITIAL_LAUNCH_MAPPING_TU();
    static int32_t TU_INTERSTITIAL_MAPPING_TU();
    static int32_t TU_REWARD_1_MAPPING_TU();
    static int32_t TU_REWARD_2_MAPPING_TU();
};

class VelaAdManager final : public IAdMediationListener {
public:
    using UnitAction = std::function<void(const std::string& unit)>;
    using RewardAction = std::function<void(const std::string& unit, const AdReward& reward)>;
    using FailAction = std::function<void(const std::string& unit, int32_t errorCode)>;

    static constexpr int32_t SSP_ID = 20;
    static constexpr const char* kLaunchKey = "shouldShowLaunchInterstialAdsKey";
    static constexpr const char* kConsentKey = "GDPR_ACCEPTED";
    // A reward that arrives this long after its video closed still belongs to that video.
    static constexpr float kLateRewardSeconds = 30.0f;

    // The first manager made becomes Instance; a later one stays inert (the scene drops it).
    explicit VelaAdManager(std::unique_ptr<IAdMediation> mediation);
    ~VelaAdManager() override;
    VelaAdManager(const VelaAdManager&) = delete;
    VelaAdManager& operator=(const VelaAdManager&) = delete;

    static VelaAdManager* Instance;

    void ShowRewardedAD(UnitAction shownCallBack, UnitAction clickCallBack, UnitAction closeCallBack,
                        RewardAction rewardCallBack, FailAction failCallBack, bool notifyNotReady = true);
    void showLaunchInterstitialAds();
    void showInterstitialAD();
    void loadBannerAD(const std::string& adUnitID, BannerPosition bannerPosition);
    void showBannerAD(const std::string& adUnitID);
    void hideBannerAD(const std::string& adUnitID);
    void LoadTimeOut();

    // Once a frame: starts the SDK after consent, runs due retries, publishes ADVideoComplete, then lets the
    // SDK deliver its events.
    void Update(float deltaTime);
    // Starts the SDK now (also reached from Update once "GDPR_ACCEPTED" is 1).
    void initAdManager();
    bool shouldShowLaunchInterstitialAd();
    int32_t mapingTuWithAdUnitId(const std::string& unit) const;

    IAdMediation& Mediation() { return *mediation_; }
    // Seconds until each pending timed retry (tests, the debug screen).
    std::vector<float> PendingInterstitialRetries() const;
    std::vector<float> PendingRewardRetries() const;

    // State, in the order the game has always kept it.
    bool isInitAdManager = false;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    int32_t maxInterstitialRetryAttempt = 10;
    int32_t maxRewardedRetryAttempt = 10;
    float loadInterstitialAdDelaySeconds = 0.0f;
    float loadRewardAdDelaySeconds = 0.0f;
    bool hasShownLaunchInterstitialAd = false;
    // The launch interstitial was asked to show and has not closed yet.
    bool launchInterstitialShowing = false;
    UnitAction rewardShowAction;
    UnitAction rewardClickAction;
    UnitAction rewardCloseAction;
    RewardAction rewardRewardedAction;
    FailAction rewardShowFailAction;
    bool adCompleted = false;
    bool isShowingReward = false;
    std::string searchId_Int_launch;
    std::string searchId_Int;
    std::string searchId_reward_1;
    std::string searchId_reward_2;
    std::string searchId_banner;

    // IAdMediationListener
    void OnSdkInitialized() override;
    void OnInterstitialLoaded(const std::string& unit) override;
    void OnInterstitialLoadFailed(const std::string& unit, int32_t code) override;
    void OnInterstitialDisplayFailed(const std::string& unit, int32_t code) override;
    void OnInterstitialHidden(const std::string& unit) override;
    void OnInterstitialClicked(const std::string& unit) override;
    void OnInterstitialDisplayed(const std::string& unit) override;
    void OnRewardedAdLoaded(const std::string& unit) override;
    void OnRewardedAdLoadFailed(const std::string& unit, int32_t code) override;
    void OnRewardedAdDisplayFailed(const std::string& unit, int32_t code) override;
    void OnRewardedAdDisplayed(const std::string& unit) override;
    void OnRewardedAdClicked(const std::string& unit) override;
    void OnRewardedAdHidden(const std::string& unit) override;
    void OnRewardedAdReceivedReward(const std::string& unit, const AdReward& reward) override;
    void OnBannerClicked(const std::string& unit) override;
    void OnBannerLoaded(const std::string& unit) override;
    void OnBannerLoadFailed(const std::string& unit, int32_t code) override;

private:
    // One accepted show request with its own callbacks, kept until its video has closed and its reward (if
    // any) has had time to arrive, so a late reward reaches the request it belongs to.
    struct RewardSession {
        std::string unit;
        UnitAction shown, click, close;
        RewardAction reward;
        FailAction fail;
        bool displayed = false;
        bool closed = false;
        bool rewarded = false;
        float closedFor = 0.0f;
    };
    struct Retry {
        float remaining;
        bool interstitial;
    };

    void PreloadAds();
    void loadInterstitialAD(const std::string& unit);
    void loadRewardedAD(const std::string& unit);
    const std::string& SearchIdFor(const std::string& unit) const;
    void RecordRequest(const std::string& unit, const std::string& searchId);
    void RecordFill(const std::string& unit, const std::string& searchId);
    void RecordShouldShow(const std::string& unit);
    void RecordShown(const std::string& unit, const std::string& searchId);
    void RecordClick(const std::string& unit, const std::string& searchId);
    RewardSession* CurrentSession(const std::string& unit);
    void ReleaseCurrent();
    void PublishAdOnScreen(bool onScreen);

    std::unique_ptr<IAdMediation> mediation_;
    bool live_ = false;  // this object is Instance
    std::vector<std::shared_ptr<RewardSession>> sessions_;
    std::shared_ptr<RewardSession> current_;
    std::vector<Retry> retries_;
    bool retryLaunchNextFrame_ = false;
    bool adOnScreen_ = false;
};
