#include "game/economy/OfflineEarning.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/DialogParts.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/EconomyStore.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr const char* kTag = "OfflineEarning";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

void Credit(int64_t coins) {
    if (coins <= 0) return;
    BoardLinks::AddCoins(coins);
}
}  // namespace

void OfflineEarning::Awake() {
    if (!instance) instance = this;
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &OfflineEarning::OnCityChange);
    subscribed_ = true;
}

void OfflineEarning::Start() {
    currentCityName = CityManager::Instance().currentCityName();
    if (lastState == "close") {
        lastState = "open";
        if (!EconomyLinks::Current().ShouldTutorial()) StartCheck(false);
    }
}

void OfflineEarning::OnDestroy() {
    if (subscribed_) {
        EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &OfflineEarning::OnCityChange);
        subscribed_ = false;
    }
    if (instance == this) instance = nullptr;
}

void OfflineEarning::StoreStopTime() {
    const std::string& city = CityManager::Instance().currentCityName();
    EconomyStore::WriteDateTime(std::string(LAST_STOP_TIME) + city, eng::WallClock::NowMs());
}

void OfflineEarning::OnApplicationPause(bool paused) {
    if (paused) {
        StoreStopTime();
        lastState = "pause";
        // The phone may kill a backgrounded game: the stop time must be on disk now.
        PersistenDataHelper::Save();
        return;
    }
    if (lastState == "pause" && !EconomyLinks::Current().ShouldTutorial() && !EconomyLinks::Current().TutorialRunning()) {
        StartCheck(false);
        lastState = "open";
    }
}

void OfflineEarning::OnApplicationQuit() {
    StoreStopTime();
    PersistenDataHelper::Save();
}

void OfflineEarning::OnCityChange(void*, EventArgs*) {
    const std::string& name = CityManager::Instance().currentCityName();
    if (name == currentCityName) return;
    currentCityName = name;
    StartCheck(true);
}

void OfflineEarning::StartCheck(bool isChangeCity) {
    // One check at a time, and none while an offer waits to be collected.
    if (checking_ || offerOpen_) return;
    if (!node()->activeInHierarchy()) return;
    checking_ = true;
    StartRoutine(GetOfflineEarning(isChangeCity));
}

// What a returning player meets comes one thing at a time: nothing over the launch screen or the launch
// ad; the offer first, the check-in reminder after it.
bool OfflineEarning::LaunchInTheWay() const {
    if (eng::Node* launch = engine().Find("/Canvas/LaunchPage/Panel"); launch && launch->activeInHierarchy()) return true;
    return VelaAdManager::Instance != nullptr && VelaAdManager::Instance->launchInterstitialShowing;
}

eng::Routine OfflineEarning::GetOfflineEarning(bool isChangeCity) {
    co_await eng::WaitSeconds(1);
    while (LaunchInTheWay()) co_await eng::WaitSeconds(kLaunchPollSeconds);
    checking_ = false;
    const std::string city = CityManager::Instance().currentCityName();
    const int64_t now = eng::WallClock::NowMs();
    const int64_t firstEnter = EconomyStore::ReadDateTime(std::string(FIRST_ENTER_TIME) + city, now);
    const std::string stopKey = std::string(LAST_STOP_TIME) + city;
    if (!PersistenDataHelper::HasKey(stopKey)) {
        EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow, this);
        co_return;
    }
    const int64_t stop = EconomyStore::ReadDateTime(stopKey, now);
    // A clock set back reads as no time away.
    const int64_t away = std::clamp<int64_t>((now - stop) / 1000, 0, std::numeric_limits<int32_t>::max());
    if (!isChangeCity) {
        ReOpenGameArgs args;
        args.seconds = static_cast<int32_t>(away);
        EventManager::Instance().DispatchEvent(EventDefine::ReOpenGame, this, &args);
    }
    if (away < kMinAwaySeconds) {
        EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow, this);
        co_return;
    }
    const int64_t paid = std::min(away, kMaxPaidSeconds);
    allTimeSinceFirstTime = now - firstEnter;
    coinsToAdd = SaturatingMul(CityManager::Instance().GetIncrease(), paid);
    offerOpen_ = true;
    if (eng::Text* t = offlineIncomeText.Get()) t->SetText(CurrencyManager::GetSuffix(coinsToAdd));
    if (eng::Node* w = window.Get()) {
        // Say that time away pays for a while only, so a long absence does not look short-changed.
        if (eng::Text* t = capNoteText.Get())
            t->SetText(StringFormat(StaticDataManager::TranslateTitle("You earn for up to {0} minutes away."),
                                    kMaxPaidSeconds / 60));
        w->SetActive(true);
        w->SetAsLastSibling();
    }
    UsageAnalytics::Record(UsageConst::Marivane_Offlinepop_Show);
}

bool OfflineEarning::IsShowing() const {
    eng::Node* w = window.Get();
    return w && w->activeInHierarchy();
}

void OfflineEarning::ClosePopup() {
    if (eng::Node* w = window.Get()) w->SetActive(false);
    offerOpen_ = false;
    coinsToAdd = 0;
    // The absence is paid: a later check counts from now.
    StoreStopTime();
}

void OfflineEarning::Hide() {
    if (!offerOpen_) return;
    Credit(coinsToAdd);
    UsageAnalytics::Record(UsageConst::Marivane_Offlinepop_Back_Click);
    ClosePopup();
    EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow, this);
}

void OfflineEarning::HideWithoutAddCoin() {
    if (!offerOpen_) return;
    UsageAnalytics::Record(UsageConst::Marivane_Offlinepop_Back_Click);
    ClosePopup();
}

void OfflineEarning::OnVideoDoubleIncome() {
    if (!offerOpen_) return;
    VelaAdManager* ads = VelaAdManager::Instance;
    eng::Handle<OfflineEarning> self(this);
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        Hide();
    } else {
        auto none = [](const std::string&) {};
        ads->ShowRewardedAD(none, none, none,
                            [self](const std::string&, const AdReward&) {
                                OfflineEarning* o = self.Get();
                                if (!o || !o->offerOpen_) return;
                                Credit(SaturatingMul(o->coinsToAdd, 2));
                                o->HideWithoutAddCoin();
                            },
                            [self](const std::string&, int32_t) {
                                // No video: the single amount is paid.
                                if (OfflineEarning* o = self.Get()) o->Hide();
                            },
                            true);
    }
    UsageAnalytics::Record(UsageConst::Marivane_Offlinepop_Double_Click);
}

void OfflineEarning::BuildPopup(eng::Node& root) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root, 0.6f);
    eng::Node* p = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 640}, {0, 0})->node();
    p->raycastTarget = true;
    auto* parts = root.AddComponent<DialogParts>();
    p->AddComponent<BaseDialog>();
    ShellUi::Image(p, "Header", "Sprites/UI/panel_header", {420, 90}, {0, -280});
    ShellUi::Label(p, "Title", "Welcome back!", {340, 64}, {0, -280}, 38)->style.bold = true;
    eng::Text* c = ShellUi::Label(p, "Content", "Your fish earned coins while you were away.", {500, 80}, {0, -195}, 28,
                                  eng::TextAlign::Center, kInk);
    c->style.wrap = true;
    eng::Node* cap = ShellUi::Child(p, "CapNote", {500, 40}, {0, -134});
    auto* capText = cap->AddComponent<eng::Text>();
    capText->style.size = 24;
    capText->style.align = eng::TextAlign::Center;
    capText->color = kInk;
    capText->color.a = 0.75f;
    parts->Add("CapNote", cap);
    ShellUi::Image(p, "Coin", "Sprites/UI/coin", {110, 110}, {0, -40});
    ShellUi::Image(p, "AmountBg", "Sprites/UI/tip_bg", {320, 76}, {0, 70});
    eng::Text* amount = ShellUi::Label(p, "Amount", "", {300, 70}, {0, 70}, 44);
    amount->style.bold = true;
    parts->Add("Amount", amount->node());
    eng::Button* dbl = ShellUi::Button(p, "DoubleBtn", "Sprites/UI/button_green", {300, 96}, {0, 180});
    ShellUi::Image(dbl->node(), "Icon", "Sprites/UI/video", {56, 56}, {-100, 0})->node()->raycastTarget = false;
    ShellUi::Label(dbl->node(), "Text", "Double", {190, 60}, {30, 0}, 36)->style.bold = true;
    parts->Add("DoubleBtn", dbl->node());
    parts->Add("CollectBtn", ShellUi::Button(p, "CollectBtn", "Sprites/UI/button_yellow", {220, 76}, {0, 272}, "Collect", 30)->node());
    parts->Add("CloseBtn", ShellUi::Button(p, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {258, -288})->node());
    root.SetActive(false);
}
