#include "game/shell/RouterManager.h"

#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/core/CountDownTimer.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/MailLink.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/RouterLinks.h"

namespace {
std::map<std::string, RouterManager::RouteAction, std::less<>>& Routes() {
    static std::map<std::string, RouterManager::RouteAction, std::less<>> routes;
    return routes;
}
}  // namespace

// ---------------------------------------------------------------------------------------- routes

void RouterManager::RegisterRoute(std::string_view name, RouteAction action) {
    Routes()[std::string(name)] = std::move(action);
}

void RouterManager::UnregisterRoute(std::string_view name) {
    auto it = Routes().find(name);
    if (it != Routes().end()) Routes().erase(it);
}

bool RouterManager::HasRoute(std::string_view name) {
    auto it = Routes().find(name);
    return it != Routes().end() && it->second;
}

bool RouterManager::Open(std::string_view name, bool flag) {
    auto it = Routes().find(name);
    if (it == Routes().end() || !it->second) {
        eng::Log::Info("Router", "no screen for \"" + std::string(name) + "\" yet");
        return false;
    }
    RouteAction action = it->second;  // the action may register or remove routes
    action(flag);
    return true;
}

void RouterManager::ClearRoutes() { Routes().clear(); }

void RouterManager::OpenTask() { Open(Route::TaskUI); }
void RouterManager::OpenAchi() { Open(Route::AchievementUI); }
void RouterManager::OpenDoubleInCome() { Open(Route::DoubleIncome); }

void RouterManager::OpenAutoMerge() {
    UsageAnalytics::Record("Marivane_AutoMerge_Dialog_Show");
    Open(ABTestHelper::Instance().IsNewAutoMergeUI() ? Route::AutoMergeNew : Route::AutoMerge);
}

void RouterManager::OpenEggDialog() {
    UsageAnalytics::Record("goldenegg_popup_show");
    Open(Route::OpenEggDialog);
}

void RouterManager::CloseEggDialog(bool showVornIcon) { Open(Route::CloseEggDialog, showVornIcon); }

void RouterManager::OpenLuckyMoneyDailog() {
    UsageAnalytics::Record("Marivane_redenvelope_click");
    Open(Route::OpenLuckyMoneyDialog);
}

void RouterManager::CloseLuckyMoneyDialog() { Open(Route::CloseLuckyMoneyDialog); }
void RouterManager::ShowGetDrawCountDialog() { Open(Route::GetDrawCountDialog); }
void RouterManager::ShowCrazyModeTip() { Open(Route::CrazyModeTip); }
void RouterManager::ShowABTestDialog() { Open(Route::ABTestDialog); }
void RouterManager::ShowDebugUI() { Open(Route::DebugUI); }

void RouterManager::ShowNoSlotTip() {
    const int32_t tipsType = ABTestHelper::Instance().GetNoSlotTipsType();
    const RouterLinks& links = RouterLinks::Current();
    const int32_t gridCount = links.GridCount();
    bool offerSlot = (tipsType == 1 || tipsType == 3) && gridCount >= 0 && gridCount <= 24;
    // With no video tank left to offer, the tip says so instead of publishing an offer nothing can show.
    const int32_t adSlot = offerSlot ? links.AdGridSlot() : -1;
    if (offerSlot && adSlot < 0) offerSlot = false;
    if (!offerSlot) {
        if (gridCount < 0) eng::Log::Warn("Router", "no slot count from the board; showing the no-slot notice");
        if (NoticeUI::instance)
            NoticeUI::instance->OpenShortNotice("There aren't enough fishtank.", "I'm sorry, master.");
        else
            eng::Log::Warn("Router", "no notice box for the no-slot tip");
        return;
    }
    GridUpgradeArgs args;
    args.index = adSlot;
    EventManager::Instance().DispatchEvent(EventDefine::GridUpgradeClick, this, &args);
}

bool RouterManager::JumpToMail(std::string_view email, std::string_view subject, std::string_view body) {
    std::optional<std::string> link = MailLink::Build(email, subject, body);
    if (!link) return false;
    if (!eng::UrlOpener().Open(*link)) {
        eng::Log::Warn("Router", "the mail program could not be opened");
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------------------- mini-game

void RouterManager::enterGuardSushi() {
    if (isInGuardSushi) return;
    isInGuardSushi = true;
    PersistenDataHelper::AddInt(kPlayTimesKey, 1, 1);  // 1 on the first entry
    EventManager::Instance().DispatchEvent(ON_START_GUARD, this);
    eng::Time::SetTimeScale(1);
    StartRoutine(LoadGuardSushi());
}

eng::Routine RouterManager::LoadGuardSushi() {
    if (loadingDialog) loadingDialog->SetActive(true);
    co_await eng::WaitSeconds(1);
    std::shared_ptr<eng::SceneLoadOp> op = RouterLinks::Current().LoadMiniGame(engine());
    while (op && !op->isDone && !op->failed) co_await eng::WaitFrames(1);  // polled once a frame
    if (loadingDialog) loadingDialog->SetActive(false);
    if (!op || op->failed) {
        // Nothing to play: stay on the board as if the game had not been entered.
        eng::Log::Error("Router", "the sushi game could not be loaded");
        isInGuardSushi = false;
        EventManager::Instance().DispatchEvent(HAS_EXIT_GUARD, this);
        co_return;
    }
    showSushiLayers(false);
    UsageAnalytics::Record("GuardShusi_game_start");
}

void RouterManager::ResumeGuardSushi() {
    if (!isInGuardSushi) return;
    StartRoutine(ReloadGuardSushi());
}

eng::Routine RouterManager::ReloadGuardSushi() {
    if (RouterLinks::Current().UnloadMiniGame(engine())) co_await eng::WaitEndOfFrame();
    std::shared_ptr<eng::SceneLoadOp> op = RouterLinks::Current().LoadMiniGame(engine());
    while (op && !op->isDone && !op->failed) co_await eng::WaitFrames(1);  // polled once a frame
    showSushiLayers(false);
}

void RouterManager::exitGuardSushi() {
    if (!isInGuardSushi) {
        eng::Log::Info("Router", "not in the sushi game");
        return;
    }
    StopAllRoutines();
    if (loadingDialog) loadingDialog->SetActive(false);
    RouterLinks::Current().UnloadMiniGame(engine());
    isInGuardSushi = false;
    EventManager::Instance().DispatchEvent(HAS_EXIT_GUARD, this);
    showSushiLayers(true);
    eng::Time::SetTimeScale(1);
    CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::GuardSushiCooldown, kGuardSushiCoolDown)
        .reset(kGuardSushiCoolDown);
    RouterLinks::Current().ResetCoolDown();
}

void RouterManager::showSushiLayers(bool show) {
    if (overlayer) overlayer->SetActive(show);
    if (dialoglayer) dialoglayer->SetActive(show);
}

void RouterManager::showSushiDialogs(bool show) {
    if (dialoglayer) dialoglayer->SetActive(show);
}

// ------------------------------------------------------------------------------------- lifetime

void RouterManager::Awake() {
    if (instance && instance != this) {
        engine().Destroy(node());
        return;
    }
    instance = this;
    if (node()->parent() == nullptr) engine().DontDestroyOnLoad(node());
}

void RouterManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

RouterManager& RouterManager::Get() {
    if (!instance) {
        eng::Engine* engine = eng::Engine::Current();
        eng::Node* root = engine->CreateRoot("RouterManager", engine->persistentScene());
        root->AddComponent<RouterManager>();
    }
    return *instance;
}
