#include "game/main/MainSceneFeatures.h"

#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawnerFeature.h"
#include "game/board/ItemSlot.h"
#include "game/board/MainSceneHooks.h"
#include "game/board/LevelProgress.h"
#include "game/board/MergeManager.h"
#include "game/core/CountDownTimer.h"
#include "game/core/GameRestart.h"
#include "game/core/PrefScript.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyFeature.h"
#include "game/economy/EconomyHooks.h"
#include "game/main/BoardStateDump.h"
#include "game/rewards/RewardsFeature.h"
#include "game/goals/GoalsFeature.h"
#include "game/services/DebugHelper.h"
#include "game/services/Nexo.h"
#include "game/goals/TutorialFeature.h"
#include "game/services/ServicesFeature.h"
#include "game/services/backend/BackendFeature.h"
#include "game/services/notifications/NotificationFeature.h"
#include "game/services/share/ShareFeature.h"
#include "game/services/web/WebFeature.h"
#include "game/economy/cashout/CashOutFeature.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/ShellScreens.h"
#include "game/shell/SoundManager.h"
#include "game/sushi/SushiFeature.h"

namespace {

// The board's calls into the coins, the boosts and the sound settings.
void LinkBoard() {
    BoardLinks::Handlers h;
    h.addCoins = [](int64_t n) {
        if (CurrencyManager* cm = CurrencyManager::instance) {
            cm->AddCoins(n);
        } else {
            // No coin manager in this scene: credit the stored balance with the same multiplier.
            BoardLinks::Handlers& cur = BoardLinks::Current();
            auto keep = cur.addCoins;
            cur.addCoins = nullptr;
            BoardLinks::AddCoins(CurrencyManager::ApplyIncomeFactor(n));
            cur.addCoins = keep;
        }
    };
    h.coins = []() -> int64_t {
        if (CurrencyManager* cm = CurrencyManager::instance) return cm->coins;
        BoardLinks::Handlers& cur = BoardLinks::Current();
        auto keep = cur.coins;
        cur.coins = nullptr;
        const int64_t v = BoardLinks::Coins();
        cur.coins = keep;
        return v;
    };
    h.getSuffix = [](int64_t n) { return CurrencyManager::GetSuffix(n); };
    h.isDoubleCoin = [] { return EconomyHooks::IsDoubleCoin(); };
    h.playSound = &SoundManager::PlayBoardEffect;
    BoardLinks::Install(h);
}

// What the shell asks of the board and the coins: the open tanks and the AD tank for the no-slot tip,
// the coin balance for the settings' test code. Each looks the scene's component up when asked, so the
// answer follows the scene that is loaded; -1 means there is no board or no AD tank.
void LinkShell() {
    RouterManager::gridCountProvider = []() -> int32_t {
        if (LevelProgress* lp = LevelProgress::instance; lp && lp->board) return lp->GetGridCount();
        if (MergeManager* mm = MergeManager::instance) return mm->GetActiveSlotCount();
        return -1;
    };
    RouterManager::adGridSlotProvider = []() -> int32_t {
        MergeManager* mm = MergeManager::instance;
        ItemSlot* s = mm ? mm->GetAdGridItemSlot() : nullptr;
        return s ? s->index : -1;
    };
    SettingsUI::addTestCoins = [](int64_t n) {
        if (CurrencyManager* cm = CurrencyManager::instance) cm->AddCoins(n);
        else BoardLinks::AddCoins(n);
    };
}

// The mystery-box level limits follow the debug settings (their defaults while debug mode is off).
void LinkMysteryLimits() {
    MainSceneHooks::Add("mystery limits", [](eng::Node*) {
        CityManager::Instance().SetMysteryLimitProviders([] { return DebugHelper::Instance().getLimitLevel12(); },
                                                         [] { return DebugHelper::Instance().getLessThan3(); });
    });
}

// A restart in the same process reads the city and the stored timers back, as a new process would.
void ResetOnRestart() {
    GameRestart::AddReset("cities", [] {
        if (!CityManager::HasInstance()) return;
        CityManager::Instance().Dispose();
        CityManager::Release();
    });
    GameRestart::AddReset("count-down timers", [] { CountDownTimerManager::Release(); });
    // Records made while the consent question waited for an answer live in memory only: a new start
    // begins without them and asks again.
    GameRestart::AddReset("usage held for consent", [] { NEXO::Instance().Usage().DropHeld(); });
}

}  // namespace

// One line per feature: each Register function adds its MainSceneHooks (and the links it owns).
// Safe to call again: links are reinstalled and named hooks replace themselves.
void RegisterMainSceneFeatures() {
    LinkBoard();
    LinkShell();
    ResetOnRestart();
    LinkMysteryLimits();
    PrefScript::Register();
    BoardStateDump::Register();
    ShellScreens::RegisterShell();
    RegisterHouseSpawnerFeature();
    RegisterEconomyFeature();
    RegisterServicesFeature();
    RegisterRewardsFeature();
    RegisterGoalsFeature();
    RegisterBackendFeature();
    RegisterNotificationFeature();
    RegisterSushiFeature();
    RegisterShareFeature();
    RegisterWebFeature();
    RegisterCashOutFeature();
    RegisterTutorialFeature();
}
