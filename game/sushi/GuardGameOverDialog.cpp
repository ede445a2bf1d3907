/*
 * Turns the outcome of a finished sushi round into a prize, shows it and pays it. Showing the
 * dialog looks up the result row and keeps type and count in the dialog's fields; the confirm
 * handler later pays from those fields, so what was shown is what is paid. The paid flag, cleared
 * on each showing and set by the first confirm, allows one payment per showing. Showing needs a
 * round state that is already marked over, and after confirming control passes either to the bonus
 * wheel or to the router, which leaves the mini-game.
 */
#include "game/sushi/GuardGameOverDialog.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/NumberUtils.h"
#include "game/core/StringFormat.h"
#include "game/data/GameDataHooks.h"
#include "game/data/GameRecords.h"
#include "game/data/ItemManager.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiRewards.h"
#include "game/sushi/GuardSushiSpinWheelDialog.h"
#include "game/sushi/GuardSushiTexts.h"

namespace {
constexpr const char* kTag = "GuardSushi";
constexpr float kBarWidth = 420;
}  // namespace

// A loss gives row 1 whatever the number of escapes. Wins are graded by escapes: 5 away gives row
// 2, 1 or 2 away give row 3, and a clean round gives row 4. The tests run from the most escapes
// down, so their order matters.
int32_t GuardGameOverDialog::RewardRow(bool isWin, int32_t escapeSushi) {
    if (!isWin) return 1;
    if (escapeSushi > 2) return 2;
    if (escapeSushi > 0) return 3;
    return 4;
}

// The item's text: its name filled with the count and, for minutes of income, a line with the coins.
static std::string RewardText(int32_t type, int64_t count) {
    const auto* items = KelpStaticDataManager::Instance().getDict<ItemSData>();
    const ItemSData* item = items ? items->Find(type) : nullptr;
    // Without a row for the item there is no name to fill, so the bare count stands in for the
    // text.
    if (!item) return std::to_string(count);
    std::string text = StringFormat(GuardSushiTexts::Translate(item->name), count);
    if (type == static_cast<int32_t>(ItemID::produceReward)) {
        const GameDataHooks& hooks = GameDataHooks::Get();
        // Income is multiplied by the count in minutes and then by 60, so an income of 5 and a
        // count of 10 show 3000 coins. Both products saturate, because a late-game income could
        // otherwise overflow int64_t.
        const int64_t coins = SaturatingMul(SaturatingMul(hooks.Income(), count), 60);
        text += "\n" + StringFormat(GuardSushiTexts::Translate(GuardSushiTexts::kMoney), hooks.FormatCoins(coins));
    }
    return text;
}

void GuardGameOverDialog::Show(bool isWin, int32_t kills, int32_t escapeSushi) {
    // Only a round that ran and ended has a result to pay.
    GSDataManager* data = GSDataManager::instance;
    // The caller has to end the round first: GuardSushi::End calls SetGameOver before it comes
    // here. Refusing earlier calls also means the counters reported on confirm can no longer move.
    if (!data || !data->isGameOver()) {
        eng::Log::Error(kTag, "a result without a finished round is not shown");
        return;
    }
    killSushi = std::max(0, kills);
    // The same dialog may be shown for a later round, so the previous payment must not block this
    // one.
    paid_ = false;
    rewardRow = RewardRow(isWin, escapeSushi);
    // Type and count are cleared before the lookup, so a missing row cannot leave the prize of an
    // earlier showing to be paid again.
    rewardType = 0;
    rewardCount = 0;
    const auto* rows = KelpStaticDataManager::Instance().getDict<GuardGameOverRewardData>();
    if (const GuardGameOverRewardData* row = rows ? rows->Find(rewardRow) : nullptr) {
        rewardType = row->reward_type;
        // A count that cannot be parsed becomes 0, while the reward type of the row is kept.
        rewardCount = GuardSushiRewards::ParseCount(row->reward_count).value_or(0);
    } else {
        eng::Log::Error(kTag, "no result reward row " + std::to_string(rewardRow));
    }
    if (text_title) text_title->SetText(GuardSushiTexts::Translate(isWin ? GuardSushiTexts::kWon : GuardSushiTexts::kLost));
    if (text_desc) text_desc->SetText(GuardSushiTexts::Format(GuardSushiTexts::kSlipped, std::max(0, escapeSushi)));
    if (img_reward) img_reward->sprite = GameStaticResource::Instance().GetItemSprite(rewardType);
    if (text_reward) text_reward->SetText(RewardText(rewardType, rewardCount));
    // The catches are capped at the goal for display only: 42 catches read as 30 of 30, while
    // killSushi keeps 42.
    if (text_progress)
        text_progress->SetText(GuardSushiTexts::Format(GuardSushiTexts::kCaughtProgress,
                                                        std::min(killSushi, KillCountToSpinWheel), KillCountToSpinWheel));
    if (progressFill) {
        // The fill is scaled by the share of the goal reached, so 12 catches give 0.4. The clamp
        // stops the bar from growing past its background.
        const float f = std::clamp(static_cast<float>(killSushi) / static_cast<float>(KillCountToSpinWheel), 0.0f, 1.0f);
        progressFill->localScale = {f, 1};
    }
    if (btn_confirm)
        if (auto* b = btn_confirm->GetComponent<eng::Button>()) {
            // Each showing adds a listener, so the old ones go first; otherwise one tap would run
            // the handler several times.
            b->onClick.RemoveAllListeners();
            // The listener holds a handle instead of a raw pointer and checks it on every tap, so
            // a tap that comes after the dialog is gone does nothing.
            eng::Handle<GuardGameOverDialog> self(this);
            b->onClick.AddListener([self] {
                if (GuardGameOverDialog* d = self.Get()) d->OnClickComfirm();
            });
            // The last confirm switched the button off, so it has to be switched on again here.
            b->SetInteractable(true);
        }
    SingletonDialog::Show();
    node()->SetAsLastSibling();
}

// Reports the round, pays, hides the dialog and then picks the way out. The flag is set before
// anything else happens, so a second tap or a nested call returns at the first line.
void GuardGameOverDialog::OnClickComfirm() {
    if (paid_ || !IsShown()) return;
    paid_ = true;
    if (btn_confirm)
        if (auto* b = btn_confirm->GetComponent<eng::Button>()) b->SetInteractable(false);
    GSDataManager* data = GSDataManager::instance;
    UsageMap values;
    values["times"] = PersistenDataHelper::ReadInt(GuardSushiData::PlayGuardSushiTimes, 0, INT32_MAX, 0);
    // The round state is the preferred source; without it the catches come from the value passed
    // to Show and the other counters are reported as 0.
    values["getcount"] = data ? data->killCount() : killSushi;
    values["leftcount"] = data ? data->slipCount() : 0;
    values["reward"] = std::to_string(rewardType) + "_" + std::to_string(rewardCount);
    values["buffcount"] = data ? data->gainBuffCount() : 0;
    // The clock counts down, so the time played is the full length minus what is left: a lost
    // round with 12 left reports 12 less than GUARD_DURATION.
    values["gametime"] = GuardSushiData::GUARD_DURATION - (data ? data->duration() : 0);
    UsageAnalytics::Record(UsageConst::GuardShusi_game_end, values);

    GuardSushiRewards::PayNow(rewardType, rewardCount);
    Hide();
    // With the wheel opened the method returns without leaving the mini-game. If there is no wheel
    // it falls through to the exit, so the player is not left on a finished round.
    if (killSushi >= KillCountToSpinWheel) {
        if (GuardSushiSpinWheelDialog* wheel = GuardSushiSpinWheelDialog::Instance()) {
            wheel->Show();
            return;
        }
        eng::Log::Error(kTag, "no bonus wheel; back to the board");
    }
    if (RouterManager::instance) RouterManager::instance->exitGuardSushi();
}

// Builds the node tree first and then hands the finished parts to the dialog's handles, which Show
// and OnClickComfirm rely on. The texts set here are placeholders that Show overwrites.
void GuardGameOverDialog::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    root.AddComponent<MaskFadeIn>()->setUpdate = true;
    ShellUi::Mask(&root, 0.7f);
    eng::Node* box = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {600, 820}, {0, 0})->node();
    eng::Node* light = ShellUi::Image(box, "Light", "Sprites/Sushi/light", {420, 420}, {0, -110})->node();
    light->AddComponent<ObjectRotate>()->speed = 360;
    const eng::Color dark = eng::Color::Hex(0x1F3B57);
    eng::Text* title = ShellUi::Label(box, "Title", "Challenge complete!", {520, 70}, {0, -350}, 44, eng::TextAlign::Center, dark);
    title->style.bold = true;
    eng::Text* desc = ShellUi::Label(box, "Desc", "", {520, 50}, {0, -285}, 30, eng::TextAlign::Center, dark);
    eng::UiImage* icon = ShellUi::Image(box, "Icon", "Sprites/Items/item_6", {180, 180}, {0, -110});
    icon->preserveAspect = true;
    eng::Text* reward = ShellUi::Label(box, "Reward", "", {520, 100}, {0, 40}, 32, eng::TextAlign::Center, dark);
    // The background is 20 units wider than the fill, which leaves a 10 unit rim at both ends.
    ShellUi::Image(box, "BarBg", "Sprites/UI/bar_bg", {kBarWidth + 20, 44}, {0, 140});
    eng::Node* fill = ShellUi::Image(box, "BarFill", "Sprites/UI/bar_fill_gold", {kBarWidth, 34}, {0, 140})->node();
    // The pivot moves to the left edge and the position to -210, half the bar's width, so scaling
    // x in Show makes the bar grow from the left instead of from its middle.
    fill->pivot = {0, 0.5f};
    fill->anchoredPosition = {-kBarWidth / 2, 140};
    eng::Text* progress = ShellUi::Label(box, "Progress", "", {520, 50}, {0, 195}, 28, eng::TextAlign::Center, dark);
    eng::Button* confirm = ShellUi::Button(box, "ConfirmBtn", "Sprites/UI/button_green", {300, 100}, {0, 310}, "Claim", 36);

    auto* dialog = root.AddComponent<GuardGameOverDialog>();
    root.AddComponent<BaseDialog>();
    dialog->text_title = title;
    dialog->text_desc = desc;
    dialog->text_reward = reward;
    dialog->text_progress = progress;
    dialog->img_reward = icon;
    dialog->img_light = light;
    dialog->progressFill = fill;
    dialog->btn_confirm = confirm->node();
}
