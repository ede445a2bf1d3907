#pragma once
// The cash screens of campaign players: the cash popup after a merge raised the value (GainGoldUI), the
// cash-out screen (CashOutUI) with its rules panel (CashOutRuleUI) and its answer dialog
// (CashOutPopUpDialog: almost there below $10, out of stock from $10 on). With the redeem page switched on
// the cash-out button opens that page instead.
#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

enum class CashOutPopUpDialogType : int32_t { AlmostThere = 0, OutOfStock = 1 };

class CashOutPopUpDialog : public SingletonDialog<CashOutPopUpDialog> {
public:
    static constexpr const char* TypeName = "CashOutPopUpDialog";
    static constexpr const char* OutOfStockTitle = "Sorry";
    static constexpr const char* OutOfStockButtonText = "OK";
    static constexpr const char* OutOfStockDes = "Oops, this item is temporarily out of stock. Please check back for updates.";
    static constexpr const char* AlmostThereTitle = "Almost there!";
    static constexpr const char* AlmostThereDes = "Keep merging fish: your cash can be taken out once it reaches $10.";
    static constexpr const char* AlmostThereButtonText = "Keep playing";

    eng::Handle<eng::Text> TitleText, DesText, ButtonText;
    CashOutPopUpDialogType dialogType = CashOutPopUpDialogType::AlmostThere;

    void ShowDialogWithType(CashOutPopUpDialogType type);
    void OnClickOK();
    static void BuildTemplate(eng::Node& root);
};

class CashOutRuleUI : public SingletonDialog<CashOutRuleUI> {
public:
    static constexpr const char* TypeName = "CashOutRuleUI";
    static constexpr const char* kShortRule =
        "1.This activity is valid from 00:00 of June 12, 2020 to 23:59 of September 11, 2020 (UTC-10). ";
    static const char* LongRule();

    eng::Handle<eng::Text> ruleText;
    void Show();
    void OnClickClose();
    static void BuildTemplate(eng::Node& root);
};

class CashOutUI : public SingletonDialog<CashOutUI> {
public:
    static constexpr const char* TypeName = "CashOutUI";
    eng::Handle<eng::Text> valueText;

    void Show();
    void OnClickCashOut();
    void OnClickRule();
    void Close();
    static void BuildTemplate(eng::Node& root);
};

class GainGoldUI : public SingletonDialog<GainGoldUI> {
public:
    static constexpr const char* TypeName = "GainGoldUI";
    static constexpr const char* kHasShownGainGoldDialogBefore = "kHasShownGainGoldDialogBefore";

    eng::Handle<eng::Text> amountText;
    eng::Handle<eng::Node> lightImage;

    void Start() override;
    void OpenGainGoldUI(float glodnum);
    void OnClaimButton();
    static void BuildTemplate(eng::Node& root);
};
