#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "game/board/MergeManager.h"
#include "game/economy/BuffManager.h"
#include "game/economy/CoinParticle.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/EconomyFeature.h"
#include "game/economy/MonoShopManager.h"
#include "game/economy/NewBuffManager.h"
#include "game/economy/ShopManager.h"
#include "game/goals/GoalsLinks.h"
#include "game/main/FeatureLinks.h"
#include "game/main/GameLifeCycle.h"
#include "game/rewards/RewardVideo.h"
#include "game/rewards/SpinWheelDialog.h"
#include "game/services/VelaAdManager.h"
#include "game/services/backend/NetworkData.h"
#include "game/shell/web/WebFeature.h"
#include "game/sushi/EnterGuardUnlockManager.h"

namespace {

// The economy's answers: the permanent buffs of a complete postcard group (the table row lives as long
// as the tables do), the boosts and the shop's gift behind the badges, the shop step's buy button.
void LinkEconomy(GoalsLinks& links) {
    links.addBuff = [](const BuffSData& buff) { NewBuffManager::Instance().AddBuff(&buff); };
    links.hasAutoMergeBuff = [] { return BuffManager::Instance && BuffManager::Instance->HasAutoMergeBuff(); };
    links.doubleIncomeRunning = [] {
        if (BuffManager* bm = BuffManager::Instance) return bm->HasDoubleIncomeBuff();
        return DoubleIncome::IsDoubleCoin;
    };
    links.shopGiftDue = [] { return ShopManager::Instance().shouldDisplayRedDot(); };
    // The shop step buys the level-1 house: its entry's buy button while the shop is open.
    links.shopBuyTarget = []() -> eng::Node* {
        MonoShopManager* shop = MonoShopManager::instance;
        if (!shop || !shop->IsShowing()) return nullptr;
        for (auto& h : shop->monoShopItems) {
            MonoShopItem* item = h.Get();
            if (item && item->level == 1) return item->btnBuy.Get() ? item->btnBuy->node() : nullptr;
        }
        return nullptr;
    };
    links.flyCoins = [](eng::Node* from) {
        if (CoinParticle* coins = CoinParticle::instance) coins->PlayFrom(from->position());
    };
    links.economyButtons = [](eng::Node* canvas) {
        const EconomyFeature::HomeButtons b = EconomyFeature::FindHomeButtons(canvas);
        return GoalsLinks::EconomyButtons{b.shop, b.shopDot, b.autoMerge, b.doubleIncome};
    };
}

// The home screen keeps the right bar and the dots it blinks; the board keeps the rebuild button, its
// badge and the bonus beside the income.
void LinkHomeScreen(GoalsLinks& links) {
    links.homeBarBuilt = [](const GoalsLinks::HomeBar& bar) {
        eng::Node* gm = bar.bar ? bar.bar->engine().Find("/GameManager") : nullptr;
        auto* life = gm ? gm->GetComponent<GameLifeCycle>() : nullptr;
        if (!life) return;
        life->rightBar = bar.bar;
        life->taskRedDot = bar.taskDot;
        life->achievementRedDot = bar.achievementDot;
        if (bar.shopDot) life->shopRedDot = bar.shopDot;
    };
    links.rebuildUiBuilt = [](eng::Node* canvas, const GoalsLinks::RebuildUi& ui) {
        eng::Node* board = canvas ? canvas->Find("Board") : nullptr;
        MergeManager* mm = board ? board->GetComponent<MergeManager>() : nullptr;
        if (!mm) return;
        mm->btnRebuild = ui.button;
        mm->badge = ui.badge;
        mm->increaceUI = ui.bonus;
        mm->increaceUpText = ui.bonusText;
    };
}

}  // namespace

void InstallGoalsLinks() {
    GoalsLinks& links = GoalsLinks::Current();
    links.openAd = [] { return NetworkData::Instance().GetOpenAd(); };
    links.launchAdShowing = [] { return VelaAdManager::Instance != nullptr && VelaAdManager::Instance->launchInterstitialShowing; };
    links.openPage = [](std::string_view page) { return WebFeature::OpenPhonePage(std::string(page)); };
    links.hasPage = [](std::string_view) { return WebFeature::HasPhonePage(); };
    links.openLevelWheel = [] { SpinWheelDialog::OpenLevelWheel(); };
    links.requestRewardVideo = [](eng::Handle<eng::Button> button, std::function<void()> onReward) {
        RewardVideo::Callbacks cb;
        cb.onReward = std::move(onReward);
        return RewardVideo::Request(button, std::move(cb));
    };
    // The sushi entry plays its own unlock animation once no dialog is open.
    links.canRevealSushiEntry = [](int32_t level) {
        EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance;
        return m && m->CanTriggerShowBtn(level);
    };
    links.revealSushiEntry = [] {
        if (EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance) m->TriggerShowBtn();
    };
    links.sushiEntryReady = [] {
        EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance;
        return m && m->isUnlocked() && m->isCoolDownFinish();
    };
    LinkEconomy(links);
    LinkHomeScreen(links);
}
