#pragma once
// The A/B switches. Features ask a named question and get the group this build ships with; the "trigger"
// operations that would enrol the player do nothing. An answer can be overridden for this run (tests, the
// headless script) with SetOverride, and, while debug mode is on, by a group a tester stored in the A/B
// debug dialog.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TSingleton.h"
#include "game/services/Nexo.h"

// Where a tester's group choice for a diversion is stored (the "abtest" table's div and key columns).
struct ABTestChoiceKey {
    std::string div;
    std::string key;
};

// Shared override and debug-choice logic of the two switch holders.
class ABTestAnswers {
public:
    // value: the integer group (a bool question reads 0 as false, anything else as true).
    void SetOverride(std::string_view question, int32_t value);
    void ClearOverride(std::string_view question);
    void ClearOverrides();
    // The table rows the debug dialog shows; a stored choice under a row's key answers for its div.
    void UseDebugChoices(std::vector<ABTestChoiceKey> keys);

    int32_t Answer(std::string_view question, std::string_view div, int32_t shipped) const;
    const std::map<std::string, int32_t, std::less<>>& overrides() const { return overrides_; }
    bool AnswerBool(std::string_view question, std::string_view div, bool shipped) const {
        return Answer(question, div, shipped ? 1 : 0) != 0;
    }

private:
    std::map<std::string, int32_t, std::less<>> overrides_;
    std::vector<ABTestChoiceKey> choiceKeys_;
};

class ABTestHelper : public TSingleton<ABTestHelper> {
    friend class TSingleton<ABTestHelper>;

public:
    static constexpr const char* COLLECTION_DIVISION = "DIV_HANDBOOK";
    static constexpr const char* COLLECTION_PARAM = "has_handbook";
    static constexpr const char* MYSTERY_BOX_DIVISION = "DIV_UPGRADE_MYSTERY_BOX";
    static constexpr const char* MYSTERY_BOX_PARAM = "has_upgrade_mystery_box";
    static constexpr const char* NEW_TASK_DIVISION = "DIV_NEW_TASK_SYSTEM";
    static constexpr const char* NEW_TASK_PARAM = "has_new_task_system";
    static constexpr const char* AUTO_MERGE_DIVISION = "DIV_AUTO_MERGE";
    static constexpr const char* AUTO_MERGE_PARAM = "has_auto_merge";
    static constexpr const char* REWARD_FLOW_DIVISION = "DIV_REWARD_FLOW";
    static constexpr const char* REWARD_FLOW = "reward_flow";
    static constexpr const char* MERGE_SHAKE_DIVISION = "DIV_MERGE_SHAKE";
    static constexpr const char* MERGE_SHAKE_PARAM = "has_merge_shake";
    static constexpr const char* HOME_AD_DIVISION = "DIV_HOME_AD";
    static constexpr const char* HOME_AD_PARAM = "has_home_ad";
    static constexpr const char* PHONE_CHECK_IN_DIVISION = "DIV_PHONE_CHECK_IN";
    static constexpr const char* PHONE_CHECK_IN_PARAM = "has_phone_check_in";
    static constexpr const char* REBUILD_DIVISION = "DIV_REBUILD";
    static constexpr const char* REBUILD_PARAM = "has_rebuild";
    static constexpr const char* PELORA_CONFIG_DIVISION = "DIV_PELORA_CONFIG";
    static constexpr const char* USE_PELORA_CONFIG = "use_pelora";
    static constexpr const char* DIV_NEW_SHARE = "DIV_NEW_SHARE";
    static constexpr const char* HAS_NEW_SHARE = "has_new_share";
    static constexpr const char* DIV_SCROLL_HEADER = "DIV_SCROLL_HEADER";
    static constexpr const char* HAS_SCROLL_HEADER = "has_scroll_header";
    static constexpr const char* DIV_LARGE_PROMOTION = "DIV_LARGE_PROMOTION";
    static constexpr const char* HAS_LARGE_PROMOTION = "has_large_promotion";
    static constexpr const char* DIV_NO_SUSHI_PKG = "DIV_NO_SUSHI_PKG";
    static constexpr const char* KEY_NO_SUSHI_PKG = "key_no_sushi_pkg";
    static constexpr const char* DIV_SHARE_INTERACTABLE = "DIV_SHARE_INTERACTABLE";
    static constexpr const char* KEY_SHARE_INTERACTABLE = "key_share_interactable";
    static constexpr const char* DIV_MYSTERY_LIMIT = "DIV_MYSTERY_LIMIT";
    static constexpr const char* KEY_MYSTERY_LIMIT = "key_mystery_limit";
    static constexpr const char* DIV_NEW_TOP_BAR = "DIV_NEW_TOP_BAR";
    static constexpr const char* KEY_NEW_TOP_BAR = "is_new_top_bar";
    static constexpr const char* DIV_PROMOTION_POPUP_GUIDE = "DIV_PROMOTION_POPUP_GUIDE";
    static constexpr const char* KEY_PROMOTION_POPUP_GUIDE = "key_promotion_popup_guide";
    static constexpr const char* DIV_NOTIFICATION_RESIDENT = "DIV_NOTIFICATION_RESIDENT";
    static constexpr const char* KEY_NOTIFICATION_RESIDENT = "KEY_NOTIFICATION_RESIDENT";
    static constexpr const char* DIV_GUARD_SUSHI_GAME = "DIV_GUARD_SUSHI_GAME";
    static constexpr const char* KEY_GUARD_SUSHI_GAME = "key_guard_sushi_game";
    static constexpr const char* DIV_V3_RULE = "DIV_V3_RULE";
    static constexpr const char* KEY_V3_RULE = "key_v3_rule";
    static constexpr const char* DIV_DAILY_CHECK_STYLE = "DIV_DAILY_CHECK_STYLE";
    static constexpr const char* KEY_DAILY_CHECK_STYLE = "key_daily_check_style";
    static constexpr const char* DIV_HOME_UI_NEW = "DIV_HOME_UI_NEW";
    static constexpr const char* KEY_HOME_UI_NEW = "key_home_ui_new";
    static constexpr const char* DIV_LOTTERY_BTN = "DIV_LOTTERY_BTN";
    static constexpr const char* KEY_LOTTERY_BTN = "KEY_LOTTERY_BTN";
    static constexpr const char* DIV_SLOT_UI_NEW = "DIV_SLOT_UI_NEW";
    static constexpr const char* KEY_SLOT_UI_NEW = "KEY_SLOT_UI_NEW";
    static constexpr const char* DIV_QUICK_SHOP_NEW = "DIV_QUICK_SHOP_NEW";
    static constexpr const char* KEY_QUICK_SHOP_NEW = "KEY_QUICK_SHOP_NEW";
    static constexpr const char* DIV_V192_RULE = "DIV_V192_RULE";
    static constexpr const char* KEY_V192_RULE = "KEY_V192_RULE";
    static constexpr const char* DIV_MYSTERY_UI_NEW = "DIV_MYSTERY_UI_NEW";
    static constexpr const char* KEY_MYSTERY_UI_NEW = "KEY_MYSTERY_UI_NEW";
    static constexpr const char* DIV_CITY_SWITCH = "DIV_CITY_SWITCH";
    static constexpr const char* KEY_CITY_SWITCH = "KEY_CITY_SWITCH";
    static constexpr const char* DIV_MORE_SLOT_TIPS = "DIV_MORE_SLOT_TIPS";
    static constexpr const char* KEY_MORE_SLOT_TIPS = "KEY_MORE_SLOT_TIPS";
    static constexpr const char* DIV_FEATURE_GUIDE = "DIV_FEATURE_GUIDE";
    static constexpr const char* KEY_FEATURE_GUIDE = "KEY_FEATURE_GUIDE";
    static constexpr const char* DIV_CHECK_GUIDE = "DIV_CHECK_GUIDE";
    static constexpr const char* KEY_CHECK_GUIDE = "KEY_CHECK_GUIDE";
    static constexpr const char* DIV_TASK_LIST_NEW = "DIV_TASK_LIST_NEW";
    static constexpr const char* KEY_TASK_LIST_NEW = "KEY_TASK_LIST_NEW";
    static constexpr const char* DIV_AUTOMERGE_DIALOG_NEW = "DIV_AUTOMERGE_DIALOG";
    static constexpr const char* KEY_AUTOMERGE_DIALOG_NEW = "KEY_AUTOMERGE_DIALOG";
    static constexpr const char* DIV_CRAZY_MODE_LIMIT = "DIV_CRAZY_MODE_LIMIT";
    static constexpr const char* KEY_CRAZY_MODE_LIMIT = "KEY_CRAZY_MODE_LIMIT";
    static constexpr const char* DIV_NO_SLOT_TIPS = "DIV_NO_SLOT_TIPS";
    static constexpr const char* KEY_NO_SLOT_TIPS = "KEY_NO_SLOT_TIPS";
    static constexpr const char* DIV_MYSTERY_REWARD = "DIV_MYSTERY_REWARD";
    static constexpr const char* KEY_MYSTERY_REWARD = "KEY_MYSTERY_REWARD";
    static constexpr const char* DIV_GIFT_UI = "DIV_GIFT_UI";
    static constexpr const char* KEY_GIFT_UI = "KEY_GIFT_UI";

    bool UseNewTaskMode() const;
    bool EnableAutoMerge() const;
    bool HasRewardFlow() const;
    bool HasHaptic() const;
    bool isAboveIphone7() const;
    bool HasHomeAd() const;
    bool HasPromotionGuide() const;
    bool HasRebuild() const;
    bool UsePeloraConfig() const;
    bool HasNewShare() const;
    bool HasLargePromotion() const;
    int32_t getVornIconExpGroup() const;
    bool CanShowVornIcon() const;
    bool IsShareInteractable() const;
    bool ShouldShopReverse() const;
    int32_t TypeMysteryLimit() const;
    bool IsNewTopBar() const;
    bool HasNotificationResident() const;
    bool HasGuardSushiGame() const;
    int32_t GetRedPacketStyle() const;
    bool IsV3Rule() const;
    bool IsNewAutoMergeUI() const;
    int32_t GetGoldenEggExpGroup() const;
    int32_t GetMysteryRewardGroup() const;
    bool IsLotteryBtnNew() const;
    bool IsSlotUINew() const;
    bool IsQuickShopNew() const;
    bool IsMysteryUINew() const;
    bool IsCitySwitchExp() const;
    bool IsMoreSlotTips() const;
    int32_t GetCheckGuideExp() const;
    int32_t GetShopAdType() const;
    bool HasCrazyModeLimit() const;
    int32_t GetNoSlotTipsType() const;
    bool IsNewGiftUI() const;

    void TriggerNewTaskMode() {}
    void TriggerAutoMerge() {}
    void TriggerRewardFlowExp() {}
    void TriggerHaptic() {}

    ABTestAnswers& Answers() { return answers_; }
    Nexo::ABTest& ABTest() { return abTest_; }

private:
    ABTestHelper() = default;
    ABTestAnswers answers_;
    Nexo::ABTest abTest_;
};

class ABTestAutoHelper : public TSingleton<ABTestAutoHelper> {
    friend class TSingleton<ABTestAutoHelper>;

public:
    int32_t GetDIV_LEVEL_SPIN_WHEEL() const;
    int32_t GetDIV_RED_DOT() const;
    int32_t GetDIV_HOME_UI_NEW_2() const;
    int32_t GetDIV_CRAZY_MODE_ANIM_2() const;
    int32_t GetDIV_GUARD_SUSHI_2() const;
    int32_t GetDIV_GOLDEN_BOX_2() const;

    ABTestAnswers& Answers() { return answers_; }

private:
    ABTestAutoHelper() = default;
    ABTestAnswers answers_;
    Nexo::ABTest abTest_;
};

// The switches by name, for the command line (--ab NAME=VALUE) and the headless runner's "ab" verb. A name
// is the asking method's own ("IsNewTopBar", "GetDIV_RED_DOT"); an override holds for the rest of the process.
namespace ABSwitches {
bool Known(std::string_view name);
std::vector<std::string_view> Names();
// False when no switch has that name.
bool SetOverride(std::string_view name, int32_t value);
bool ClearOverride(std::string_view name);
// A whole number (the group), or true/false/on/off for 1/0.
bool ParseValue(std::string_view text, int32_t& value);
// Every override in force, by name.
std::map<std::string, int32_t> Overrides();
}  // namespace ABSwitches

class ABTestManager {
public:
    static constexpr const char* DIV_PUSH_CARD_GAME = "DIV_PUSH_CARD_GAME";
    static constexpr const char* HAS_CARD_GAME = "has_card_game";
    // Triggers its diversion on the shared facade the first time in a process; answers the facade's value.
    static bool HasPushCardGame();
    static inline bool div_push_card_game = false;
};
