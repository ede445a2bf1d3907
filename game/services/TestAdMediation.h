#pragma once
// The desktop stand-in for the ad mediation SDK: every unit "loads" after a short wait, and a shown ad is a
// full-screen test overlay with a countdown and a close button; a reward video earns its reward when the
// countdown ends. The settings (test_ad_*) and the script commands below make it unavailable, fail its
// loads, fail its shows, deliver its events late, or send the reward after the close.
//
// Script commands (RunCommand, with or without a leading "ad"):
//   available on|off   fail_load on|off   fail_show on|off   reward_after_close on|off
//   delay <ms>         countdown <seconds>
//   close              click              finish  (end the countdown now)
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/AdMediation.h"

// What the overlay shows; TestAdOverlay draws it with the engine's UI, tests use a recorder.
class ITestAdView {
public:
    virtual ~ITestAdView() = default;
    virtual void Open(const std::string& unit, bool rewarded, int countdownSeconds) = 0;
    virtual void SetCountdown(int secondsLeft, bool rewardEarned) = 0;
    virtual void Close() = 0;
};

class TestAdMediation final : public IAdMediation {
public:
    static constexpr int32_t kNoFill = 204;
    static constexpr int32_t kShowFailed = -23;
    static constexpr int32_t kNotReady = -24;
    static constexpr int32_t kUnavailable = -1;

    TestAdMediation() = default;

    void SetView(ITestAdView* view) { view_ = view; }
    bool RunCommand(std::string_view line);

    // The overlay's buttons.
    void OnCloseTapped();
    void OnAdTapped();

    bool IsShowing() const { return showing_.has_value(); }
    float CountdownLeft() const { return showing_ ? showing_->remaining : 0.0f; }

    // IAdMediation
    void SetListener(IAdMediationListener* listener) override { listener_ = listener; }
    void SetSdkKey(const std::string& key) override { sdkKeyLength_ = key.size(); }
    void Initialize() override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) override {}
    bool IsInterstitialReady(const std::string& unit) const override { return IsReady(unit); }
    void LoadInterstitial(const std::string& unit) override { Load(unit, false); }
    void ShowInterstitial(const std::string& unit) override { Show(unit, false); }
    bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(unit); }
    void LoadRewardedAd(const std::string& unit) override { Load(unit, true); }
    void ShowRewardedAd(const std::string& unit) override { Show(unit, true); }
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, uint32_t) override {}
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void Update(float deltaTime) override;

private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        UnitState state = UnitState::Idle;
        bool rewarded = false;
        bool banner = false;
        float loadLeft = 0.0f;
    };
    struct Showing {
        std::string unit;
        bool rewarded = false;
        float remaining = 0.0f;
        bool rewardEarned = false;
        bool rewardHeld = false;  // earned, sent after the close
    };
    struct Event {
        double due;
        std::function<void(IAdMediationListener&)> fire;
    };

    bool IsReady(const std::string& unit) const;
    void Load(const std::string& unit, bool rewarded);
    void Show(const std::string& unit, bool rewarded);
    void Queue(std::function<void(IAdMediationListener&)> fire);
    void EarnReward();

    IAdMediationListener* listener_ = nullptr;
    ITestAdView* view_ = nullptr;
    std::map<std::string, Unit> units_;
    std::optional<Showing> showing_;
    std::deque<Event> events_;
    double now_ = 0.0;
    size_t sdkKeyLength_ = 0;
    bool initialized_ = false;
    bool interstitialOffLogged_ = false;
};
