#include "game/goals/CityChangeUI.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/RebuildBubble.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/BaseDialog.h"

namespace {
RebuildBubble* Bubble() {
    eng::Engine* e = eng::Engine::Current();
    eng::Node* n = e ? e->Find("/Canvas/RightBar/Rebuild") : nullptr;
    return n ? n->GetComponent<RebuildBubble>() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------------------------- CityChangeUI

void CityChangeUI::Awake() {
    EventManager::Instance().AddEventListener(EventDefine::MergeDiscover, this, &CityChangeUI::OnMergeDiscover);
    subscribed_ = true;
    currentCityName = CityManager::Instance().currentCityName();
    CanSwitchCity = false;
}

void CityChangeUI::OnDestroy() {
    if (subscribed_) EventManager::Instance().RemoveEventListener(EventDefine::MergeDiscover, this, &CityChangeUI::OnMergeDiscover);
    subscribed_ = false;
}

void CityChangeUI::Start() {
    if (ShanghaiBtn) ShanghaiBtn->SetActive(true);
    if (GuangzhouBtn) GuangzhouBtn->SetActive(true);
    if (guangzhouBubble) guangzhouBubble->SetActive(false);
    CitySelectEffect("Shanghai", currentCityName == "Shanghai");
    CitySelectEffect("Guangzhou", currentCityName != "Shanghai");
    RefreshLock();
}

bool CityChangeUI::IsSecondCityOpen() {
    CityManager& cm = CityManager::Instance();
    if (cm.isCityPurchased("Guangzhou")) return true;
    return cm.GetCity("Shanghai").level >= kUnlockLevel;
}

void CityChangeUI::RefreshLock() {
    const bool open = IsSecondCityOpen();
    const bool opened = open && !CanSwitchCity;
    CanSwitchCity = open;
    UpdateGuangzhouBtnLockUI(!open);
    if (!welcoming_) CitySelectEffect("Guangzhou", currentCityName == "Guangzhou");
    if (opened && !HasBubbleShowed()) StartRoutine(ShowCityChangeBubble());
}

void CityChangeUI::Update(float dt) {
    pollTimer_ += dt;
    if (pollTimer_ < 1.0f) return;
    pollTimer_ = 0;
    if (!CanSwitchCity) RefreshLock();
}

void CityChangeUI::OnBtnClicked(const std::string& cityName) {
    if (!CanSwitchCity) {
        ToastUtils::show(StaticDataManager::TranslateTitle("Guangzhou opens at level 10"));
        return;
    }
    if (welcoming_ || cityName == currentCityName) return;
    StopAllRoutines();
    if (cityName == "Shanghai") {
        UsageAnalytics::Record("Marivane_Shanghai_Change_Click");
    } else {
        UsageAnalytics::Record("Marivane_Guangzhou_Change_Click");
        if (guangzhouBubble) guangzhouBubble->SetActive(false);
    }
    ChangeCity(cityName);
}

void CityChangeUI::ChangeCity(const std::string& cityName) {
    if (welcoming_ || cityName.empty()) return;
    CitySelectEffect(currentCityName, false);
    StartRoutine(Welcome(cityName));
}

eng::Routine CityChangeUI::Welcome(std::string cityName) {
    welcoming_ = true;
    UsageAnalytics::Record(cityName == "Shanghai" ? "Marivane_Shanghai_Welcome_Show" : "Marivane_Guangzhou_Welcome_Show");
    if (cityWelcomeImage) cityWelcomeImage->SetSpritePath("Sprites/GameScreen/welcome_" + cityName);
    if (cityWelcomeName) cityWelcomeName->SetText(RebuildBubble::DisplayName(cityName));
    FadeInFadeOut* fade = cityWelcome ? cityWelcome->GetComponent<FadeInFadeOut>() : nullptr;
    if (cityWelcome) {
        cityWelcome->SetAsLastSibling();
        if (eng::Node* launch = cityWelcome->parent() ? cityWelcome->parent()->Find("LaunchPage") : nullptr)
            cityWelcome->SetSiblingIndex(launch->GetSiblingIndex());
        cityWelcome->SetActive(true);
    }
    if (fade) fade->FadeIn();
    co_await eng::WaitSeconds(kWelcomeSeconds);
    CityManager::Instance().ChangeCity(cityName);
    currentCityName = CityManager::Instance().currentCityName();
    CitySelectEffect(currentCityName, true);
    CitySelectEffect(currentCityName == "Shanghai" ? "Guangzhou" : "Shanghai", false);
    if (fade) fade->FadeOut();
    welcoming_ = false;
}

void CityChangeUI::CitySelectEffect(const std::string& cityName, bool isSelect) {
    const bool shanghai = cityName == "Shanghai";
    eng::Node* plain = (shanghai ? shanghaiImg : guangzhouImg).Get();
    eng::Node* selected = (shanghai ? shanghaiSelectedImg : guangzhouSelectedImg).Get();
    const bool locked = !shanghai && !CanSwitchCity;
    if (plain) plain->SetActive(!isSelect && !locked);
    if (selected) selected->SetActive(isSelect);
    ChangeCityChangeBtnEnable(cityName, !isSelect);
}

void CityChangeUI::ChangeCityChangeBtnEnable(const std::string& cityName, bool isEnable) {
    eng::Node* btn = (cityName == "Shanghai" ? ShanghaiBtn : GuangzhouBtn).Get();
    if (!btn) return;
    if (auto* b = btn->GetComponent<eng::Button>()) b->interactable = isEnable;
}

void CityChangeUI::UpdateGuangzhouBtnLockUI(bool isLock) {
    if (guangzhouLockImg) guangzhouLockImg->SetActive(isLock);
    if (guangzhouImg) guangzhouImg->SetActive(!isLock);
    if (guangzhouText) guangzhouText->SetActive(!isLock);
    if (guangzhouSelectedImg) guangzhouSelectedImg->SetActive(false);
}

eng::Routine CityChangeUI::ShowCityChangeBubble() {
    PersistenDataHelper::SetInt(kUnlockBubbleKey, 1);
    if (CityManager::Instance().currentCityName() != "Shanghai" || !guangzhouBubble) co_return;
    guangzhouBubble->SetActive(true);
    UsageAnalytics::Record("Marivane_Guangzhou_Bubble_Show");
    co_await eng::WaitSeconds(60);
    if (guangzhouBubble) guangzhouBubble->SetActive(false);
}

void CityChangeUI::OnBubbleClicked() {
    StopAllRoutines();
    if (CityManager::Instance().currentCityName() == "Shanghai") {
        UsageAnalytics::Record("Marivane_Guangzhou_Bubble_Click");
        if (guangzhouBubble) guangzhouBubble->SetActive(false);
    }
}

void CityChangeUI::OnShanghaiRebuildBubbleClicked() {
    if (RebuildBubble* b = Bubble()) b->OnShanghaiRebuildBubbleClicked();
    ChangeCity("Shanghai");
}

void CityChangeUI::OnGuangzhouRebuildBubbleClicked() {
    if (RebuildBubble* b = Bubble()) b->OnGuangzhouRebuildBubbleClicked();
}

bool CityChangeUI::HasBubbleShowed() const { return GoalStore::Flag(kUnlockBubbleKey); }
bool CityChangeUI::HasNewTaskNoticeShowed() const { return GoalStore::Flag(kNewTaskKey); }

bool CityChangeUI::IsAllCityPurchased() { return CityManager::Instance().isCityPurchased("Shanghai"); }

// ----------------------------------------------------------------------------------- GameBackground

std::string GameBackground::SpriteFor(const std::string& city, int32_t rebuildCount) {
    std::string s = "Sprites/GameScreen/" + city;
    if (city == "Shanghai" && rebuildCount > 0) s += "Rebuild";
    return s;
}

void GameBackground::Awake() {
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &GameBackground::OnCityChange);
    subscribed_ = true;
    RefreshBackground();
}

void GameBackground::OnDestroy() {
    if (subscribed_) EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &GameBackground::OnCityChange);
    subscribed_ = false;
}

void GameBackground::RefreshBackground() {
    CityManager& cm = CityManager::Instance();
    auto* img = GetComponent<eng::UiImage>();
    if (!img) return;
    if (!img->SetSpritePath(SpriteFor(cm.currentCityName(), cm.currentCity().rebuildCount))) {
        eng::Log::Warn("GameBackground", "no background for " + cm.currentCityName());
        img->sprite = nullptr;
    }
}
