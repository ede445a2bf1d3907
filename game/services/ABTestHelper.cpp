#include "game/services/ABTestHelper.h"

#include <charconv>
#include <iterator>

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
        int32_t chosen = PersistenDataHelper::ReadInt(k.key, -1, INT32_MAX, -1);
        if (chosen >= 0) return chosen;
    }
    return shipped;
}

// Every switch of the two holders: kind, method name (the name an override uses), diversion, shipped answer.
#define FM_AB_SWITCHES(BOOL, INT) \
    BOOL(UseNewTaskMode, NEW_TASK_DIVISION, false) \
    BOOL(EnableAutoMerge, AUTO_MERGE_DIVISION, true) \
    BOOL(HasRewardFlow, REWARD_FLOW_DIVISION, false) \
    BOOL(HasHaptic, "", true) \
    BOOL(isAboveIphone7, "", true) \
    BOOL(HasHomeAd, HOME_AD_DIVISION, false) \
    BOOL(HasPromotionGuide, DIV_PROMOTION_POPUP_GUIDE, false) \
    BOOL(HasRebuild, REBUILD_DIVISION, false) \
    BOOL(UsePeloraConfig, PELORA_CONFIG_DIVISION, true) \
    BOOL(HasNewShare, DIV_NEW_SHARE, false) \
    BOOL(HasLargePromotion, DIV_LARGE_PROMOTION, true) \
    INT(getVornIconExpGroup, "", 0) \
    BOOL(CanShowVornIcon, "", false) \
    BOOL(IsShareInteractable, DIV_SHARE_INTERACTABLE, false) \
    BOOL(ShouldShopReverse, "", false) \
    INT(TypeMysteryLimit, DIV_MYSTERY_LIMIT, 1) \
    BOOL(IsNewTopBar, DIV_NEW_TOP_BAR, true) \
    BOOL(HasNotificationResident, DIV_NOTIFICATION_RESIDENT, false) \
    BOOL(HasGuardSushiGame, DIV_GUARD_SUSHI_GAME, false) \
    INT(GetRedPacketStyle, "", 0) \
    BOOL(IsV3Rule, DIV_V3_RULE, false) \
    BOOL(IsNewAutoMergeUI, DIV_AUTOMERGE_DIALOG_NEW, false) \
    INT(GetGoldenEggExpGroup, "", 0) \
    INT(GetMysteryRewardGroup, DIV_MYSTERY_REWARD, 0) \
    BOOL(IsLotteryBtnNew, DIV_LOTTERY_BTN, true) \
    BOOL(IsSlotUINew, DIV_SLOT_UI_NEW, false) \
    BOOL(IsQuickShopNew, DIV_QUICK_SHOP_NEW, false) \
    BOOL(IsMysteryUINew, DIV_MYSTERY_UI_NEW, false) \
    BOOL(IsCitySwitchExp, DIV_CITY_SWITCH, false) \
    BOOL(IsMoreSlotTips, DIV_MORE_SLOT_TIPS, false) \
    INT(GetCheckGuideExp, DIV_CHECK_GUIDE, 2) \
    INT(GetShopAdType, "", 2) \
    BOOL(HasCrazyModeLimit, DIV_CRAZY_MODE_LIMIT, true) \
    INT(GetNoSlotTipsType, DIV_NO_SLOT_TIPS, 3) \
    BOOL(IsNewGiftUI, DIV_GIFT_UI, true)
#define FM_AB_AUTO_SWITCHES(INT) \
    INT(GetDIV_LEVEL_SPIN_WHEEL, "DIV_LEVEL_SPIN_WHEEL", 0) \
    INT(GetDIV_RED_DOT, "DIV_RED_DOT", 1) \
    INT(GetDIV_HOME_UI_NEW_2, "DIV_HOME_UI_NEW_2", 0) \
    INT(GetDIV_CRAZY_MODE_ANIM_2, "DIV_CRAZY_MODE_ANIM_2", 0) \
    INT(GetDIV_GUARD_SUSHI_2, "DIV_GUARD_SUSHI_2", 0) \
    INT(GetDIV_GOLDEN_BOX_2, "DIV_GOLDEN_BOX_2", 0)

#define AB_BOOL(Name, div, shipped) \
    bool ABTestHelper::Name() const { return answers_.AnswerBool(#Name, div, shipped); }
#define AB_INT(Name, div, shipped) \
    int32_t ABTestHelper::Name() const { return answers_.Answer(#Name, div, shipped); }
FM_AB_SWITCHES(AB_BOOL, AB_INT)
#undef AB_BOOL
#undef AB_INT

#define AB_AUTO(Name, div, shipped) \
    int32_t ABTestAutoHelper::Name() const { return answers_.Answer(#Name, div, shipped); }
FM_AB_AUTO_SWITCHES(AB_AUTO)
#undef AB_AUTO

namespace ABSwitches {
namespace {

#define AB_NAME(Name, div, shipped) std::string_view(#Name),
constexpr std::string_view kHelperNames[] = {FM_AB_SWITCHES(AB_NAME, AB_NAME)};
constexpr std::string_view kAutoNames[] = {FM_AB_AUTO_SWITCHES(AB_NAME)};
#undef AB_NAME

bool IsHelper(std::string_view name) {
    for (std::string_view n : kHelperNames)
        if (n == name) return true;
    return false;
}

bool IsAuto(std::string_view name) {
    for (std::string_view n : kAutoNames)
        if (n == name) return true;
    return false;
}

}  // namespace

bool Known(std::string_view name) { return IsHelper(name) || IsAuto(name); }

std::vector<std::string_view> Names() {
    std::vector<std::string_view> names(std::begin(kHelperNames), std::end(kHelperNames));
    names.insert(names.end(), std::begin(kAutoNames), std::end(kAutoNames));
    return names;
}

bool SetOverride(std::string_view name, int32_t value) {
    if (IsHelper(name)) ABTestHelper::Instance().Answers().SetOverride(name, value);
    else if (IsAuto(name)) ABTestAutoHelper::Instance().Answers().SetOverride(name, value);
    else return false;
    return true;
}

bool ClearOverride(std::string_view name) {
    if (IsHelper(name)) ABTestHelper::Instance().Answers().ClearOverride(name);
    else if (IsAuto(name)) ABTestAutoHelper::Instance().Answers().ClearOverride(name);
    else return false;
    return true;
}

bool ParseValue(std::string_view text, int32_t& value) {
    if (text == "true" || text == "on") {
        value = 1;
        return true;
    }
    if (text == "false" || text == "off") {
        value = 0;
        return true;
    }
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

std::map<std::string, int32_t> Overrides() {
    std::map<std::string, int32_t> all;
    if (ABTestHelper::HasInstance())
        for (const auto& [name, value] : ABTestHelper::Instance().Answers().overrides()) all[name] = value;
    if (ABTestAutoHelper::HasInstance())
        for (const auto& [name, value] : ABTestAutoHelper::Instance().Answers().overrides()) all[name] = value;
    return all;
}

}  // namespace ABSwitches

bool ABTestManager::HasPushCardGame() {
    Nexo::ABTest& ab = NEXO::Instance().ABTest();
    if (!div_push_card_game) {
        div_push_card_game = true;
        ab.triggerDiversion(DIV_PUSH_CARD_GAME);
    }
    return ab.GetParamBoolValue(HAS_CARD_GAME, false);
}
