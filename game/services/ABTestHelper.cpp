#include "game/services/ABTestHelper.h"

#include "game/core/PersistenDataHelper.h"
#include "game/services/DebugHelper.h"

void ABTestAnswers::SetOverride(std::string_view question, int32_t value) { overrides_[std::string(question)] = value; }

void ABTestAnswers::ClearOverride(std::string_view question) {
    auto it = overrides_.find(question);
    if (it != overrides_.end()) overrides_.erase(it);
}

void ABTestAnswers::ClearOverrides() { overrides_.clear(); }

void ABTestAnswers::UseDebugChoices(std::vector<ABTestChoiceKey> keys) { choiceKeys_ = std::move(keys); }

int32_t ABTestAnswers::Answer(std::string_view question, std::string_view div, int32_t shipped) const {
    auto it = overrides_.find(question);
    if (it != overrides_.end()) return it->second;
    if (div.empty() || choiceKeys_.empty() || !DebugHelper::Instance().isDebug()) return shipped;
    for (const ABTestChoiceKey& k : choiceKeys_) {
        if (k.div != div || k.key.empty() || !PersistenDataHelper::HasKey(k.key)) continue;
        int32_t chosen = PersistenDataHelper::GetInt(k.key, -1);
        if (chosen >= 0) return chosen;
    }
    return shipped;
}

#define AB_BOOL(Name, div, shipped) \
    bool ABTestHelper::Name() const { return answers_.AnswerBool(#Name, div, shipped); }
#define AB_INT(Name, div, shipped) \
    int32_t ABTestHelper::Name() const { return answers_.Answer(#Name, div, shipped); }

AB_BOOL(UseNewTaskMode, NEW_TASK_DIVISION, false)
AB_BOOL(EnableAutoMerge, AUTO_MERGE_DIVISION, true)
AB_BOOL(HasRewardFlow, REWARD_FLOW_DIVISION, false)
AB_BOOL(HasHaptic, "", true)
AB_BOOL(isAboveIphone7, "", true)
AB_BOOL(HasHomeAd, HOME_AD_DIVISION, false)
AB_BOOL(HasPromotionGuide, DIV_PROMOTION_POPUP_GUIDE, false)
AB_BOOL(HasRebuild, REBUILD_DIVISION, false)
AB_BOOL(UsePeloraConfig, PELORA_CONFIG_DIVISION, true)
AB_BOOL(HasNewShare, DIV_NEW_SHARE, false)
AB_BOOL(HasLargePromotion, DIV_LARGE_PROMOTION, true)
AB_INT(getVornIconExpGroup, "", 0)
AB_BOOL(CanShowVornIcon, "", false)
AB_BOOL(IsShareInteractable, DIV_SHARE_INTERACTABLE, false)
AB_BOOL(ShouldShopReverse, "", false)
AB_INT(TypeMysteryLimit, DIV_MYSTERY_LIMIT, 1)
AB_BOOL(IsNewTopBar, DIV_NEW_TOP_BAR, true)
AB_BOOL(HasNotificationResident, DIV_NOTIFICATION_RESIDENT, false)
AB_BOOL(HasGuardSushiGame, DIV_GUARD_SUSHI_GAME, false)
AB_INT(GetRedPacketStyle, "", 0)
AB_BOOL(IsV3Rule, DIV_V3_RULE, false)
AB_BOOL(IsNewAutoMergeUI, DIV_AUTOMERGE_DIALOG_NEW, false)
AB_INT(GetGoldenEggExpGroup, "", 0)
AB_INT(GetMysteryRewardGroup, DIV_MYSTERY_REWARD, 0)
AB_BOOL(IsLotteryBtnNew, DIV_LOTTERY_BTN, true)
AB_BOOL(IsSlotUINew, DIV_SLOT_UI_NEW, false)
AB_BOOL(IsQuickShopNew, DIV_QUICK_SHOP_NEW, false)
AB_BOOL(IsMysteryUINew, DIV_MYSTERY_UI_NEW, false)
AB_BOOL(IsCitySwitchExp, DIV_CITY_SWITCH, false)
AB_BOOL(IsMoreSlotTips, DIV_MORE_SLOT_TIPS, false)
AB_INT(GetCheckGuideExp, DIV_CHECK_GUIDE, 2)
AB_INT(GetShopAdType, "", 2)
AB_BOOL(HasCrazyModeLimit, DIV_CRAZY_MODE_LIMIT, true)
AB_INT(GetNoSlotTipsType, DIV_NO_SLOT_TIPS, 3)
AB_BOOL(IsNewGiftUI, DIV_GIFT_UI, true)

#undef AB_BOOL
#undef AB_INT

#define AB_AUTO(Name, div, shipped) \
    int32_t ABTestAutoHelper::Name() const { return answers_.Answer(#Name, div, shipped); }
AB_AUTO(GetDIV_LEVEL_SPIN_WHEEL, "DIV_LEVEL_SPIN_WHEEL", 0)
AB_AUTO(GetDIV_RED_DOT, "DIV_RED_DOT", 1)
AB_AUTO(GetDIV_HOME_UI_NEW_2, "DIV_HOME_UI_NEW_2", 0)
AB_AUTO(GetDIV_CRAZY_MODE_ANIM_2, "DIV_CRAZY_MODE_ANIM_2", 0)
AB_AUTO(GetDIV_GUARD_SUSHI_2, "DIV_GUARD_SUSHI_2", 0)
AB_AUTO(GetDIV_GOLDEN_BOX_2, "DIV_GOLDEN_BOX_2", 0)
#undef AB_AUTO

bool ABTestManager::HasPushCardGame() {
    Nexo::ABTest& ab = NEXO::Instance().ABTest();
    if (!div_push_card_game) {
        div_push_card_game = true;
        ab.triggerDiversion(DIV_PUSH_CARD_GAME);
    }
    return ab.GetParamBoolValue(HAS_CARD_GAME, false);
}
