#pragma once
// A scriptable mediation SDK: the test decides which units are ready and fires the SDK's events by hand.
#include <set>
#include <string>
#include <vector>

#include "game/services/AdMediation.h"

class FakeAdMediation final : public IAdMediation {
public:
    void SetListener(IAdMediationListener* l) override { listener = l; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void Initialize() override { calls.push_back("Initialize"); }
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override { testDevices = ids; }
    bool IsInterstitialReady(const std::string& unit) const override { return ready.count(unit) > 0; }
    void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
    void ShowInterstitial(const std::string& unit) override { calls.push_back("ShowInterstitial " + unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) > 0; }
    void LoadRewardedAd(const std::string& unit) override { calls.push_back("LoadRewardedAd " + unit); }
    void ShowRewardedAd(const std::string& unit) override {
        calls.push_back("ShowRewardedAd " + unit);
        ready.erase(unit);
    }
    void CreateBanner(const std::string& unit, BannerPosition) override { calls.push_back("CreateBanner " + unit); }
    void SetBannerBackgroundColor(const std::string&, uint32_t) override {}
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    IAdMediationListener* listener = nullptr;
    std::string sdkKey;
    std::vector<std::string> testDevices;
    std::set<std::string> ready;
    std::vector<std::string> calls;
};
