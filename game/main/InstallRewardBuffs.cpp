/*
 * Builds one set of reward handlers and installs it in a single call at the end. The four time
 * handlers share EconomyFeature::AddBoostTime and differ only in the buff they name, while the
 * dialog handlers look up their dialog when called and do nothing without one.
 */
#include "game/economy/AutoMerge.h"
#include "game/economy/BuffManager.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/EconomyFeature.h"
#include "game/main/FeatureLinks.h"
#include "game/rewards/RewardBuffs.h"

// What the rewards (wheels, gifts, cards, the TV, the egg) pay in boosts.
void InstallRewardBuffs() {
    RewardBuffs::Handlers h;
    h.addFasterBoxTime = [](int32_t s) { EconomyFeature::AddBoostTime(BuffManager::Buff::FasterBox, s); };
    h.addAutoMergeTime = [](int32_t s) { EconomyFeature::AddBoostTime(BuffManager::Buff::AutoMerge, s); };
    h.addDoubleIncomeTime = [](int32_t s) { EconomyFeature::AddBoostTime(BuffManager::Buff::DoubleIncome, s); };
    h.addBetterBoxTime = [](int32_t s) { EconomyFeature::AddBoostTime(BuffManager::Buff::BetterBox, s); };
    // A gift's boost is announced without its countdown.
    h.showCrazyModeDialog = [] {
        if (FasterBox::instance) FasterBox::instance->Show(false, true);
    };
    h.showBetterBoxDialog = [] {
        if (BetterBox::instance) BetterBox::instance->Show(false);
    };
    h.autoMergeVideoSeconds = [] { return static_cast<int32_t>(AutoMerge::mergeRewardVideo); };
    // Double income is not asked about, so running alone it leaves this false, as does a missing
    // buff manager.
    h.anyBoxBoostRunning = [] {
        BuffManager* bm = BuffManager::Instance;
        return bm && (bm->HasBetterBoxBuff() || bm->HasFasterBoxBuff() || bm->HasAutoMergeBuff());
    };
    RewardBuffs::Install(h);
}
