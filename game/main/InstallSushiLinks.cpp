/*
 * Sets three links on the current SushiLinks: one pays a prize directly, one shows it in the
 * dialog, and one tells whether a prize type can be paid at all. The last reads the installed
 * reward handlers at call time.
 */
#include "game/data/DataEnums.h"
#include "game/main/FeatureLinks.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/RedPacketManager.h"
#include "game/rewards/RewardBuffs.h"
#include "game/sushi/SushiLinks.h"

// The sushi result and bonus wheel pay through the common reward dialog.
void InstallSushiLinks() {
    SushiLinks& links = SushiLinks::Current();
    links.pay = [](int32_t type, int64_t count) { CommonRewardDialog::Reward(type, static_cast<float>(count)); };
    links.show = [](int32_t type, int64_t count, const std::string& text, std::function<void()> onConfirm) {
        if (CommonRewardDialog* dialog = CommonRewardDialog::Instance()) {
            dialog->Show(type, static_cast<float>(count), text, std::move(onConfirm));
        } else if (onConfirm) {
            // With no dialog to confirm, the callback runs at once, so the caller's flow still
            // continues.
            onConfirm();
        }
    };
    // A prize is only offered when something in the game pays it.
    links.canPay = [](int32_t type) {
        const RewardBuffs::Handlers& buffs = RewardBuffs::Current();
        switch (static_cast<ItemID>(type)) {
            case ItemID::coin:
            case ItemID::mysteryBox:
            case ItemID::produceReward: return true;
            // An empty handler converts to false, so a boost counts as payable only once its
            // handler is installed.
            case ItemID::crazyMode: return static_cast<bool>(buffs.addFasterBoxTime);
            case ItemID::autoMerge: return static_cast<bool>(buffs.addAutoMergeTime);
            case ItemID::doubleReward: return static_cast<bool>(buffs.addDoubleIncomeTime);
            case ItemID::lottery: return RedPacketManager::Instance != nullptr;
        }
        // Any type number without a case above ends here as not payable.
        return false;
    };
}
