#pragma once
// The ad mediation SDK as the game sees it: initialisation, interstitials, reward videos and banners, each
// addressed by unit id, and the events it reports back. Every event is delivered on the frame thread, from
// inside Update() or from a call the game made. The desktop build uses TestAdMediation (a full-screen test
// ad); tests use a scriptable fake.
#include <cstdint>
#include <string>
#include <vector>

struct AdReward {
    std::string Label;
    int32_t Amount = 0;
};

class IAdMediationListener {
public:
    virtual ~IAdMediationListener() = default;
    virtual void OnSdkInitialized() = 0;

    virtual void OnInterstitialLoaded(const std::string& unit) = 0;
    virtual void OnInterstitialLoadFailed(const std::string& unit, int32_t code) = 0;
    virtual void OnInterstitialDisplayFailed(const std::string& unit, int32_t code) = 0;
    virtual void OnInterstitialHidden(const std::string& unit) = 0;
    virtual void OnInterstitialClicked(const std::string& unit) = 0;
    virtual void OnInterstitialDisplayed(const std::string& unit) = 0;

    virtual void OnRewardedAdLoaded(const std::string& unit) = 0;
    virtual void OnRewardedAdLoadFailed(const std::string& unit, int32_t code) = 0;
    virtual void OnRewardedAdDisplayFailed(const std::string& unit, int32_t code) = 0;
    virtual void OnRewardedAdDisplayed(const std::string& unit) = 0;
    virtual void OnRewardedAdClicked(const std::string& unit) = 0;
    virtual void OnRewardedAdHidden(const std::string& unit) = 0;
    virtual void OnRewardedAdReceivedReward(const std::string& unit, const AdReward& reward) = 0;

    virtual void OnBannerClicked(const std::string& unit) = 0;
    virtual void OnBannerLoaded(const std::string& unit) = 0;
    virtual void OnBannerLoadFailed(const std::string& unit, int32_t code) = 0;
};

enum class BannerPosition : int32_t { TopCenter = 0, BottomCenter = 1 };

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // Initialisation: the listener first, then the key, then Initialize(); OnSdkInitialized follows.
    virtual void SetListener(IAdMediationListener* listener) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;

    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    // RGBA, 0xRRGGBBAA.
    virtual void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    // Once a frame, before the ad manager's own frame work; delivers what has become due.
    virtual void Update(float deltaTime) { (void)deltaTime; }
};
