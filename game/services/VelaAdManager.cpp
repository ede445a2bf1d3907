#include "game/services/VelaAdManager.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/LogUtil.h"
#include "game/services/Nexo.h"
#include "game/services/ServicesLinks.h"
#include "game/services/Settings.h"

namespace {

constexpr const char* kTag = "VelaAdManager";

void Log(const std::string& text) { Nexo::LogUtil::LogInfo(kTag, text); }

std::string NewSearchId() {
    static std::mt19937_64 gen([] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }());
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        int nibble = static_cast<int>(gen() & 15);
        if (i == 12) nibble = 4;                   // version 4
        if (i == 16) nibble = (nibble & 3) | 8;    // variant 10xx
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += kHex[nibble];
    }
    return id;
}

std::vector<std::string> SplitIds(const std::string& list) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) ids.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

UsageMap AdSpaceMap(const std::string& unit) { return UsageMap{{"adspace", unit}}; }

template <typename F, typename... Args>
void Call(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}

}  // namespace

std::string AdsTuKey::TU_REWARD_1() { return Settings::Get(SettingsKey::AdUnitReward1); }
std::string AdsTuKey::TU_REWARD_2() { return Settings::Get(SettingsKey::AdUnitReward2); }
std::string AdsTuKey::TU_INTERSTITIAL_LAUNCH() { return Settings::Get(SettingsKey::AdUnitInterstitialLaunch); }
std::string AdsTuKey::TU_INTERSTITIAL() { return Settings::Get(SettingsKey::AdUnitInterstitial); }
int32_t AdsTuKey::TU_INTERSTITIAL_LAUNCH_MAPPING_TU() {
    return static_cast<int32_t>(Settings::GetInt(SettingsKey::AdSpaceBase));
}
int32_t AdsTuKey::TU_INTERSTITIAL_MAPPING_TU() { return TU_INTERSTITIAL_LAUNCH_MAPPING_TU() + 1; }
int32_t AdsTuKey::TU_REWARD_1_MAPPING_TU() { return TU_INTERSTITIAL_LAUNCH_MAPPING_TU() + 2; }
int32_t AdsTuKey::TU_REWARD_2_MAPPING_TU() { return TU_INTERSTITIAL_LAUNCH_MAPPING_TU() + 3; }

VelaAdManager* VelaAdManager::Instance = nullptr;

VelaAdManager::VelaAdManager(std::unique_ptr<IAdMediation> mediation) : mediation_(std::move(mediation)) {
    if (Instance != nullptr) {
        Nexo::LogUtil::LogWarn(kTag, "a second ad manager was made; it stays inert");
        return;
    }
    Instance = this;
    live_ = true;
    if (PersistenDataHelper::HasKey(kConsentKey) && PersistenDataHelper::ReadBool(kConsentKey, false)) initAdManager();
}

VelaAdManager::~VelaAdManager() {
    if (mediation_) mediation_->SetListener(nullptr);
    if (Instance == this) Instance = nullptr;
}

void VelaAdManager::initAdManager() {
    if (!live_ || isInitAdManager) return;
    const std::string key = Settings::Get(SettingsKey::SdkKey);
    const std::vector<std::string> devices = SplitIds(Settings::Get(SettingsKey::TestDeviceIds));
    Log("starting the ad SDK (key length " + std::to_string(key.size()) + ", " + std::to_string(devices.size()) +
        " test devices)");
    mediation_->SetListener(this);
    mediation_->SetSdkKey(key);
    mediation_->Initialize();
    mediation_->SetTestDeviceAdvertisingIdentifiers(devices);
    isInitAdManager = true;
}

void VelaAdManager::OnSdkInitialized() { PreloadAds(); }

void VelaAdManager::PreloadAds() {
    if (shouldShowLaunchInterstitialAd()) loadInterstitialAD(AdsTuKey::TU_INTERSTITIAL_LAUNCH());
    loadRewardedAD(AdsTuKey::TU_REWARD_1());
    loadRewardedAD(AdsTuKey::TU_REWARD_2());
}

bool VelaAdManager::shouldShowLaunchInterstitialAd() {
    if (PersistenDataHelper::HasKey(kLaunchKey) && PersistenDataHelper::ReadBool(kLaunchKey, false)) return true;
    PersistenDataHelper::SetInt(kLaunchKey, 1);
    return false;
}

int32_t VelaAdManager::mapingTuWithAdUnitId(const std::string& unit) const {
    if (unit == AdsTuKey::TU_INTERSTITIAL_LAUNCH()) return AdsTuKey::TU_INTERSTITIAL_LAUNCH_MAPPING_TU();
    if (unit == AdsTuKey::TU_INTERSTITIAL()) return AdsTuKey::TU_INTERSTITIAL_MAPPING_TU();
    if (unit == AdsTuKey::TU_REWARD_1()) return AdsTuKey::TU_REWARD_1_MAPPING_TU();
    if (unit == AdsTuKey::TU_REWARD_2()) return AdsTuKey::TU_REWARD_2_MAPPING_TU();
    return 0;
}

const std::string& VelaAdManager::SearchIdFor(const std::string& unit) const {
    if (unit == AdsTuKey::TU_INTERSTITIAL_LAUNCH()) return searchId_Int_launch;
    if (unit == AdsTuKey::TU_INTERSTITIAL()) return searchId_Int;
    if (unit == AdsTuKey::TU_REWARD_1()) return searchId_reward_1;
    if (unit == AdsTuKey::TU_REWARD_2()) return searchId_reward_2;
    return searchId_banner;
}

// ---- funnel records ----

void VelaAdManager::RecordRequest(const std::string& unit, const std::string& searchId) {
    Nexo::Usage& usage = NEXO::Instance().Usage();
    const int32_t space = mapingTuWithAdUnitId(unit);
    usage.recordAdRequest(space);
    usage.sendSSPRequest(space, SSP_ID, searchId, unit);
    usage.record("vrk_ad_request", AdSpaceMap(unit));
}

void VelaAdManager::RecordFill(const std::string& unit, const std::string& searchId) {
    NEXO::Instance().Usage().sendSSPFill(mapingTuWithAdUnitId(unit), SSP_ID, searchId, unit);
}

void VelaAdManager::RecordShouldShow(const std::string& unit) {
    Nexo::Usage& usage = NEXO::Instance().Usage();
    usage.recordADShouldShow(mapingTuWithAdUnitId(unit));
    usage.record("vrk_ad_should_show", AdSpaceMap(unit));
}

void VelaAdManager::RecordShown(const std::string& unit, const std::string& searchId) {
    Nexo::Usage& usage = NEXO::Instance().Usage();
    const int32_t space = mapingTuWithAdUnitId(unit);
    usage.recordADShown(space);
    usage.sendSSPEd(space, SSP_ID, searchId, unit);
    usage.record("vrk_ad_shown", AdSpaceMap(unit));
}

void VelaAdManager::RecordClick(const std::string& unit, const std::string& searchId) {
    Nexo::Usage& usage = NEXO::Instance().Usage();
    const int32_t space = mapingTuWithAdUnitId(unit);
    usage.recordADClick(space);
    usage.sendSSPClick(space, SSP_ID, searchId, unit);
    usage.record("vrk_ad_click", AdSpaceMap(unit));
}

// ---- loads ----

void VelaAdManager::loadInterstitialAD(const std::string& unit) {
    if (!isInitAdManager) return;
    if (mediation_->IsInterstitialReady(unit)) return;
    std::string& slot = unit == AdsTuKey::TU_INTERSTITIAL_LAUNCH() ? searchId_Int_launch : searchId_Int;
    slot = NewSearchId();
    RecordRequest(unit, slot);
    mediation_->LoadInterstitial(unit);
}

void VelaAdManager::loadRewardedAD(const std::string& unit) {
    if (!isInitAdManager) return;
    if (mediation_->IsRewardedAdReady(unit)) return;
    std::string& slot = unit == AdsTuKey::TU_REWARD_1() ? searchId_reward_1 : searchId_reward_2;
    slot = NewSearchId();
    RecordRequest(unit, slot);
    mediation_->LoadRewardedAd(unit);
}

// ---- reward videos ----

void VelaAdManager::ShowRewardedAD(UnitAction shownCallBack, UnitAction clickCallBack, UnitAction closeCallBack,
                                   RewardAction rewardCallBack, FailAction failCallBack, bool notifyNotReady) {
    if (isShowingReward) return;
    const std::string units[] = {AdsTuKey::TU_REWARD_1(), AdsTuKey::TU_REWARD_2()};
    for (const std::string& unit : units) {
        RecordShouldShow(unit);
        if (!isInitAdManager || !mediation_->IsRewardedAdReady(unit)) continue;
        auto session = std::make_shared<RewardSession>();
        session->unit = unit;
        session->shown = std::move(shownCallBack);
        session->click = std::move(clickCallBack);
        session->close = std::move(closeCallBack);
        session->reward = std::move(rewardCallBack);
        session->fail = notifyNotReady ? FailAction([inner = std::move(failCallBack)](const std::string& u, int32_t c) {
            Call(inner, u, c);
            ServicesLinks::Current().VideoNotReady();
        })
                                       : std::move(failCallBack);
        rewardShowAction = session->shown;
        rewardClickAction = session->click;
        rewardCloseAction = session->close;
        rewardRewardedAction = session->reward;
        rewardShowFailAction = session->fail;
        current_ = session;
        sessions_.push_back(session);
        isShowingReward = true;
        mediation_->ShowRewardedAd(unit);
        return;
    }
    loadRewardedAD(units[0]);
    loadRewardedAD(units[1]);
    Call(failCallBack, units[0], 0);
    if (notifyNotReady) ServicesLinks::Current().VideoNotReady();
}

VelaAdManager::RewardSession* VelaAdManager::CurrentSession(const std::string& unit) {
    if (current_ && current_->unit != unit) {
        Nexo::LogUtil::LogWarn(kTag, "reward video event for another unit than the one on show");
    }
    return current_.get();
}

void VelaAdManager::ReleaseCurrent() {
    isShowingReward = false;
    current_.reset();
}

void VelaAdManager::OnRewardedAdLoaded(const std::string& unit) {
    Log("Rewarded ad loaded");
    RecordFill(unit, SearchIdFor(unit));
    rewardedRetryAttempt = 0;
}

void VelaAdManager::OnRewardedAdLoadFailed(const std::string&, int32_t code) {
    Log("Rewarded ad failed to load with error code: " + std::to_string(code));
    ++rewardedRetryAttempt;
    if (rewardedRetryAttempt < maxRewardedRetryAttempt) {
        loadRewardAdDelaySeconds = std::pow(2.0f, static_cast<float>(rewardedRetryAttempt));
    }
}

void VelaAdManager::OnRewardedAdDisplayed(const std::string& unit) {
    Log("Rewarded ad displayed");
    RecordShown(unit, SearchIdFor(unit));
    PublishAdOnScreen(true);
    if (RewardSession* s = CurrentSession(unit)) {
        s->displayed = true;
        auto keep = current_;
        Call(s->shown, unit);
    }
}

void VelaAdManager::OnRewardedAdClicked(const std::string& unit) {
    Log("Rewarded ad clicked");
    RecordClick(unit, SearchIdFor(unit));
    if (RewardSession* s = CurrentSession(unit)) {
        auto keep = current_;
        Call(s->click, unit);
    }
}

void VelaAdManager::OnRewardedAdReceivedReward(const std::string& unit, const AdReward& reward) {
    Log("Rewarded ad received reward");
    // A video that has closed may still report its reward; it is paid to its own request, even when a
    // newer request is already waiting for its video to start.
    std::shared_ptr<RewardSession> closed;
    for (const auto& s : sessions_) {
        if (s != current_ && s->unit == unit && s->closed && !s->rewarded && s->closedFor <= kLateRewardSeconds) {
            closed = s;
            break;
        }
    }
    std::shared_ptr<RewardSession> target;
    if (closed && (!current_ || current_->unit != unit || !current_->displayed)) {
        target = closed;
    } else if (current_) {
        target = current_;
    } else {
        target = closed;
    }
    if (!target) {
        Nexo::LogUtil::LogWarn(kTag, "reward without a show request; not paid");
        return;
    }
    if (target->rewarded) {
        Nexo::LogUtil::LogWarn(kTag, "second reward for one video; not paid");
        return;
    }
    target->rewarded = true;
    Call(target->reward, unit, reward);
}

void VelaAdManager::OnRewardedAdHidden(const std::string& unit) {
    Log("Rewarded ad dismissed");
    PublishAdOnScreen(false);
    std::shared_ptr<RewardSession> session = current_;
    if (session) {
        CurrentSession(unit);
        session->closed = true;
        Call(session->close, unit);
    }
    loadRewardedAD(unit);
    adCompleted = true;
    if (current_ == session) ReleaseCurrent();
}

void VelaAdManager::OnRewardedAdDisplayFailed(const std::string& unit, int32_t code) {
    Log("Rewarded ad failed to display with error code: " + std::to_string(code));
    PublishAdOnScreen(false);
    std::shared_ptr<RewardSession> session = current_;
    if (session) {
        CurrentSession(unit);
        std::erase(sessions_, session);
        Call(session->fail, unit, code);
    }
    loadRewardedAD(unit);
    if (current_ == session) ReleaseCurrent();
}

// ADShow when an ad covers the game, ADClose when it is gone; each once per ad.
void VelaAdManager::PublishAdOnScreen(bool onScreen) {
    if (adOnScreen_ == onScreen) return;
    adOnScreen_ = onScreen;
    EventManager::Instance().DispatchEvent(onScreen ? EventDefine::ADShow : EventDefine::ADClose);
}

// ---- interstitials ----

void VelaAdManager::showLaunchInterstitialAds() {
    hasShownLaunchInterstitialAd = true;
    const std::string unit = AdsTuKey::TU_INTERSTITIAL_LAUNCH();
    RecordShouldShow(unit);
    if (isInitAdManager && mediation_->IsInterstitialReady(unit) && shouldShowLaunchInterstitialAd()) {
        launchInterstitialShowing = true;
        mediation_->ShowInterstitial(unit);
    }
}

void VelaAdManager::showInterstitialAD() {
    const std::string unit = AdsTuKey::TU_INTERSTITIAL();
    RecordShouldShow(unit);
    if (isInitAdManager && mediation_->IsInterstitialReady(unit)) {
        mediation_->ShowInterstitial(unit);
    } else {
        loadInterstitialAD(unit);
    }
}

void VelaAdManager::OnInterstitialLoaded(const std::string& unit) {
    Log("Interstitial loaded");
    RecordFill(unit, SearchIdFor(unit));
    interstitialRetryAttempt = 0;
}

void VelaAdManager::OnInterstitialLoadFailed(const std::string& unit, int32_t code) {
    Log("Interstitial failed to load with error code: " + std::to_string(code));
    if (unit == AdsTuKey::TU_INTERSTITIAL_LAUNCH() && !hasShownLaunchInterstitialAd) {
        // Asked again on the next frame, never from inside the failure itself: an SDK that fails at once
        // would otherwise loop here without end.
        retryLaunchNextFrame_ = true;
        return;
    }
    ++interstitialRetryAttempt;
    if (interstitialRetryAttempt < maxInterstitialRetryAttempt) {
        loadInterstitialAdDelaySeconds = std::pow(2.0f, static_cast<float>(interstitialRetryAttempt));
    }
}

void VelaAdManager::OnInterstitialDisplayFailed(const std::string& unit, int32_t code) {
    Log("Interstitial failed to display with error code: " + std::to_string(code));
    PublishAdOnScreen(false);
    if (unit == AdsTuKey::TU_INTERSTITIAL_LAUNCH()) launchInterstitialShowing = false;
    loadInterstitialAD(unit);
}

void VelaAdManager::OnInterstitialHidden(const std::string& unit) {
    Log("Interstitial dismissed");
    PublishAdOnScreen(false);
    if (unit == AdsTuKey::TU_INTERSTITIAL_LAUNCH()) launchInterstitialShowing = false;
    if (unit != AdsTuKey::TU_INTERSTITIAL_LAUNCH()) loadInterstitialAD(unit);
}

void VelaAdManager::OnInterstitialClicked(const std::string& unit) {
    Log("Interstitial clicked");
    RecordClick(unit, SearchIdFor(unit));
}

void VelaAdManager::OnInterstitialDisplayed(const std::string& unit) {
    Log("Interstitial displayed");
    RecordShown(unit, SearchIdFor(unit));
    PublishAdOnScreen(true);
    adCompleted = true;
}

// ---- banners ----

void VelaAdManager::loadBannerAD(const std::string& adUnitID, BannerPosition bannerPosition) {
    searchId_banner = NewSearchId();
    RecordRequest(adUnitID, searchId_banner);
    mediation_->CreateBanner(adUnitID, bannerPosition);
    mediation_->SetBannerBackgroundColor(adUnitID, 0x00000000u);
}

void VelaAdManager::showBannerAD(const std::string& adUnitID) {
    if (!isInitAdManager) return;
    RecordShouldShow(adUnitID);
    mediation_->ShowBanner(adUnitID);
}

void VelaAdManager::hideBannerAD(const std::string& adUnitID) { mediation_->HideBanner(adUnitID); }

void VelaAdManager::OnBannerLoaded(const std::string& unit) {
    Log("banner ad loaded");
    RecordFill(unit, searchId_banner);
    RecordShown(unit, searchId_banner);
    showBannerAD(unit);
}

void VelaAdManager::OnBannerLoadFailed(const std::string&, int32_t code) {
    Log("banner ad load failed, errorCode: " + std::to_string(code));
}

void VelaAdManager::OnBannerClicked(const std::string& unit) {
    Log("Banner ad click");
    RecordClick(unit, searchId_banner);
}

void VelaAdManager::LoadTimeOut() { Log("==== 超时"); }

// ---- frame ----

void VelaAdManager::Update(float deltaTime) {
    if (!live_) return;
    if (!isInitAdManager && PersistenDataHelper::HasKey(kConsentKey) &&
        PersistenDataHelper::ReadBool(kConsentKey, false)) {
        initAdManager();
    }
    if (retryLaunchNextFrame_) {
        retryLaunchNextFrame_ = false;
        loadInterstitialAD(AdsTuKey::TU_INTERSTITIAL_LAUNCH());
    }

    // Timed retries wait from the frame after they were scheduled.
    std::vector<Retry> due;
    for (Retry& r : retries_) r.remaining -= deltaTime;
    for (auto it = retries_.begin(); it != retries_.end();) {
        if (it->remaining <= 0.0f) {
            due.push_back(*it);
            it = retries_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Retry& r : due) {
        if (r.interstitial) {
            Log("重试插屏广告");
            loadInterstitialAD(AdsTuKey::TU_INTERSTITIAL());
        } else {
            Log("重试激励广告");
            loadRewardedAD(AdsTuKey::TU_REWARD_1());
            loadRewardedAD(AdsTuKey::TU_REWARD_2());
        }
    }
    if (loadInterstitialAdDelaySeconds > 0.0f) {
        retries_.push_back({loadInterstitialAdDelaySeconds, true});
        loadInterstitialAdDelaySeconds = 0.0f;
    }
    if (loadRewardAdDelaySeconds > 0.0f) {
        retries_.push_back({loadRewardAdDelaySeconds, false});
        loadRewardAdDelaySeconds = 0.0f;
    }

    if (adCompleted) {
        adCompleted = false;
        EventManager::Instance().DispatchEvent(EventDefine::ADVideoComplete);
    }

    for (auto& s : sessions_) {
        if (s->closed) s->closedFor += deltaTime;
    }
    std::erase_if(sessions_, [this](const std::shared_ptr<RewardSession>& s) {
        return s != current_ && s->closed && (s->rewarded || s->closedFor > kLateRewardSeconds);
    });

    mediation_->Update(deltaTime);
}

std::vector<float> VelaAdManager::PendingInterstitialRetries() const {
    std::vector<float> out;
    for (const Retry& r : retries_) {
        if (r.interstitial) out.push_back(r.remaining);
    }
    return out;
}

std::vector<float> VelaAdManager::PendingRewardRetries() const {
    std::vector<float> out;
    for (const Retry& r : retries_) {
        if (!r.interstitial) out.push_back(r.remaining);
    }
    return out;
}
