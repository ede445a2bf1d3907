#include "game/services/TestAdMediation.h"

#include <cmath>
#include <sstream>

#include "game/services/LogUtil.h"
#include "game/services/Settings.h"

namespace {
constexpr const char* kTag = "TestAd";

bool Available() { return Settings::GetBool(SettingsKey::TestAdAvailable); }
bool InterstitialsOn() { return Settings::GetBool(SettingsKey::TestAdInterstitial); }
double DelaySeconds() { return static_cast<double>(Settings::GetInt(SettingsKey::TestAdEventDelayMs)) / 1000.0; }
float LoadSeconds() { return static_cast<float>(Settings::GetInt(SettingsKey::TestAdLoadMs)) / 1000.0f; }
}  // namespace

void TestAdMediation::Initialize() {
    if (!Available()) {
        Nexo::LogUtil::LogWarn(kTag, "test ads are switched off; the ad SDK stays unavailable");
        return;
    }
    Nexo::LogUtil::LogInfo(kTag, "test ad SDK initialising (key length " + std::to_string(sdkKeyLength_) + ")");
    Queue([this](IAdMediationListener& l) {
        initialized_ = true;
        l.OnSdkInitialized();
    });
}

bool TestAdMediation::IsReady(const std::string& unit) const {
    if (!initialized_ || !Available()) return false;
    auto it = units_.find(unit);
    return it != units_.end() && it->second.state == UnitState::Ready;
}

void TestAdMediation::Queue(std::function<void(IAdMediationListener&)> fire) {
    events_.push_back({now_ + DelaySeconds(), std::move(fire)});
}

void TestAdMediation::Load(const std::string& unit, bool rewarded) {
    // Without interstitials a forced ad is never loaded, so it is never ready and never shows; asking
    // again is not a failure to report (nor to retry).
    if (!rewarded && !InterstitialsOn()) {
        if (!interstitialOffLogged_) Nexo::LogUtil::LogInfo(kTag, "interstitials are off (test_ad_interstitial)");
        interstitialOffLogged_ = true;
        return;
    }
    if (!initialized_ || !Available()) {
        Queue([unit, rewarded](IAdMediationListener& l) {
            rewarded ? l.OnRewardedAdLoadFailed(unit, kUnavailable) : l.OnInterstitialLoadFailed(unit, kUnavailable);
        });
        return;
    }
    Unit& u = units_[unit];
    if (u.state != UnitState::Idle) return;
    u.state = UnitState::Loading;
    u.rewarded = rewarded;
    u.banner = false;
    u.loadLeft = LoadSeconds();
}

void TestAdMediation::Show(const std::string& unit, bool rewarded) {
    if (showing_ || !IsReady(unit)) {
        Queue([unit, rewarded](IAdMediationListener& l) {
            rewarded ? l.OnRewardedAdDisplayFailed(unit, kNotReady) : l.OnInterstitialDisplayFailed(unit, kNotReady);
        });
        return;
    }
    units_[unit].state = UnitState::Idle;  // a shown ad is used up
    if (Settings::GetBool(SettingsKey::TestAdFailShow)) {
        Queue([unit, rewarded](IAdMediationListener& l) {
            rewarded ? l.OnRewardedAdDisplayFailed(unit, kShowFailed) : l.OnInterstitialDisplayFailed(unit, kShowFailed);
        });
        return;
    }
    Showing s;
    s.unit = unit;
    s.rewarded = rewarded;
    s.remaining = static_cast<float>(Settings::GetInt(SettingsKey::TestAdCountdownSeconds));
    showing_ = s;
    if (view_) view_->Open(unit, rewarded, static_cast<int>(std::ceil(s.remaining)));
    Queue([unit, rewarded](IAdMediationListener& l) {
        rewarded ? l.OnRewardedAdDisplayed(unit) : l.OnInterstitialDisplayed(unit);
    });
    if (s.remaining <= 0.0f) EarnReward();
}

void TestAdMediation::EarnReward() {
    if (!showing_ || showing_->rewardEarned) return;
    showing_->rewardEarned = true;
    showing_->remaining = 0.0f;
    if (view_) view_->SetCountdown(0, showing_->rewarded);
    if (!showing_->rewarded) return;
    if (Settings::GetBool(SettingsKey::TestAdRewardAfterClose)) {
        showing_->rewardHeld = true;
        return;
    }
    const std::string unit = showing_->unit;
    Queue([unit](IAdMediationListener& l) { l.OnRewardedAdReceivedReward(unit, AdReward{"coins", 1}); });
}

void TestAdMediation::OnCloseTapped() {
    if (!showing_) return;
    Showing s = *showing_;
    showing_.reset();
    if (view_) view_->Close();
    Queue([s](IAdMediationListener& l) {
        s.rewarded ? l.OnRewardedAdHidden(s.unit) : l.OnInterstitialHidden(s.unit);
    });
    if (s.rewardHeld) {
        Queue([unit = s.unit](IAdMediationListener& l) { l.OnRewardedAdReceivedReward(unit, AdReward{"coins", 1}); });
    }
}

void TestAdMediation::OnAdTapped() {
    if (!showing_) return;
    const Showing s = *showing_;
    Queue([s](IAdMediationListener& l) {
        s.rewarded ? l.OnRewardedAdClicked(s.unit) : l.OnInterstitialClicked(s.unit);
    });
}

void TestAdMediation::CreateBanner(const std::string& unit, BannerPosition) {
    if (!initialized_ || !Available()) {
        Queue([unit](IAdMediationListener& l) { l.OnBannerLoadFailed(unit, kUnavailable); });
        return;
    }
    Unit& u = units_[unit];
    u.state = UnitState::Loading;
    u.banner = true;
    u.loadLeft = LoadSeconds();
}

void TestAdMediation::ShowBanner(const std::string& unit) { Nexo::LogUtil::LogInfo(kTag, "banner shown: " + unit); }
void TestAdMediation::HideBanner(const std::string& unit) { Nexo::LogUtil::LogInfo(kTag, "banner hidden: " + unit); }

void TestAdMediation::Update(float deltaTime) {
    now_ += deltaTime;
    for (auto& [id, u] : units_) {
        if (u.state != UnitState::Loading) continue;
        u.loadLeft -= deltaTime;
        if (u.loadLeft > 0.0f) continue;
        const bool fail = Settings::GetBool(SettingsKey::TestAdFailLoad);
        u.state = fail ? UnitState::Idle : UnitState::Ready;
        const std::string unit = id;
        const bool rewarded = u.rewarded;
        const bool banner = u.banner;
        Queue([unit, rewarded, banner, fail](IAdMediationListener& l) {
            if (banner) {
                fail ? l.OnBannerLoadFailed(unit, kNoFill) : l.OnBannerLoaded(unit);
            } else if (rewarded) {
                fail ? l.OnRewardedAdLoadFailed(unit, kNoFill) : l.OnRewardedAdLoaded(unit);
            } else {
                fail ? l.OnInterstitialLoadFailed(unit, kNoFill) : l.OnInterstitialLoaded(unit);
            }
        });
    }
    if (showing_ && !showing_->rewardEarned) {
        showing_->remaining -= deltaTime;
        if (showing_->remaining <= 0.0f) {
            EarnReward();
        } else if (view_) {
            view_->SetCountdown(static_cast<int>(std::ceil(showing_->remaining)), false);
        }
    }
    // Deliver what is due, oldest first; events queued by a handler wait for their own time. The due
    // ones are counted first and taken off the queue one by one: no list is built on a quiet frame.
    size_t due = 0;
    while (due < events_.size() && events_[due].due <= now_ + 1e-9) ++due;
    for (; due > 0; --due) {
        Event e = std::move(events_.front());
        events_.pop_front();
        if (listener_) e.fire(*listener_);
    }
}

bool TestAdMediation::RunCommand(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word, arg;
    in >> word;
    if (word == "ad") in >> word;
    in >> arg;
    auto flag = [&](const char* key) {
        if (arg != "on" && arg != "off") return false;
        return Settings::Set(key, arg == "on" ? "true" : "false");
    };
    if (word == "available") return flag(SettingsKey::TestAdAvailable);
    if (word == "fail_load") return flag(SettingsKey::TestAdFailLoad);
    if (word == "fail_show") return flag(SettingsKey::TestAdFailShow);
    if (word == "reward_after_close") return flag(SettingsKey::TestAdRewardAfterClose);
    if (word == "interstitial") return flag(SettingsKey::TestAdInterstitial);
    if (word == "delay") return Settings::Set(SettingsKey::TestAdEventDelayMs, arg);
    if (word == "countdown") return Settings::Set(SettingsKey::TestAdCountdownSeconds, arg);
    if (word == "close") {
        OnCloseTapped();
        return true;
    }
    if (word == "click") {
        OnAdTapped();
        return true;
    }
    if (word == "finish") {
        EarnReward();
        return true;
    }
    return false;
}
