#include "game/economy/cashout/CashOutScreens.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/StaticDataManager.h"
#include "game/economy/cashout/CoinDataManager.h"
#include "game/services/Nexo.h"
#include "game/services/Settings.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/shell/share/EvaluateUI.h"
#include "game/shell/web/BridgeHelper.h"
#include "game/shell/web/WebViewController.h"
#include "game/shell/ShellUi.h"

namespace {

const eng::Color kInk{0.16f, 0.22f, 0.42f, 1};

void Record(const char* path, nlohmann::ordered_json values = nullptr) {
    if (values.is_null()) NEXO::Instance().Usage().record(path);
    else NEXO::Instance().Usage().record(path, values);
}

bool OpenRedeemPage() {
    WebViewController* c = WebViewController::controller;
    return c && c->openWebView(Settings::Get(SettingsKey::RedeemH5), "cash_out");
}

eng::Node* Panel(eng::Node& root, eng::Vec2 size) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root);
    return ShellUi::Image(&root, "Panel", "Sprites/UI/panel", size)->node();
}

}  // namespace

// ----------------------------------------------------------------------------------------- popup

void CashOutPopUpDialog::ShowDialogWithType(CashOutPopUpDialogType type) {
    dialogType = type;
    const bool out = type == CashOutPopUpDialogType::OutOfStock;
    if (out) {
        nlohmann::ordered_json v;
        v["record"] = 1.0f;
        v["record_money"] = CoinDataManager::StoredValue();
        Record("Marivane_coin_storage_show", v);
    } else {
        Record("Marivane_coin_almost_show");
    }
    if (eng::Text* t = TitleText.Get()) t->SetText(StaticDataManager::TranslateTitle(out ? OutOfStockTitle : AlmostThereTitle));
    if (eng::Text* t = DesText.Get()) t->SetText(StaticDataManager::TranslateTitle(out ? OutOfStockDes : AlmostThereDes));
    if (eng::Text* t = ButtonText.Get())
        t->SetText(StaticDataManager::TranslateTitle(out ? OutOfStockButtonText : AlmostThereButtonText));
    node()->SetActive(true);
}

void CashOutPopUpDialog::OnClickOK() {
    Record(dialogType == CashOutPopUpDialogType::OutOfStock ? "Marivane_coin_storage_click" : "Marivane_coin_keepplay_click");
    node()->SetActive(false);
}

void CashOutPopUpDialog::BuildTemplate(eng::Node& root) {
    eng::Node* panel = Panel(root, {600, 480});
    auto* d = root.AddComponent<CashOutPopUpDialog>();
    d->TitleText = ShellUi::Label(panel, "Title", AlmostThereTitle, {540, 60}, {0, -170}, 40, eng::TextAlign::Center, kInk);
    d->TitleText->style.bold = true;
    d->DesText = ShellUi::Label(panel, "Desc", AlmostThereDes, {520, 200}, {0, -20}, 30, eng::TextAlign::Center,
                                eng::Color{0.25f, 0.25f, 0.3f, 1});
    eng::Button* ok = ShellUi::Button(panel, "OkBtn", "Sprites/UI/button_green", {300, 90}, {0, 160}, AlmostThereButtonText, 32);
    d->ButtonText = ok->node()->Find("Text")->GetComponent<eng::Text>();
    eng::Handle<CashOutPopUpDialog> self(d);
    ok->onClick.AddListener([self] {
        if (self) self->OnClickOK();
    });
}

// ----------------------------------------------------------------------------------------- rules

const char* CashOutRuleUI::LongRule() {
    return "1. This activity runs from July 18 to October 18, 2020 (UTC-10).\n"
           "2. Merging fish earns coins that can be withdrawn as cash to a PayPal account once the balance allows; "
           "withdrawals are confirmed within 10 working days, first come first served, under a daily limit.\n"
           "3. Players are responsible for any taxes on what they receive.\n"
           "4. Cheating of any kind disqualifies the player.\n"
           "5. The app store is not a sponsor of this activity and is not involved in it.";
}

void CashOutRuleUI::Show() {
    node()->SetActive(true);
    eng::Text* t = ruleText.Get();
    if (!t) return;
    const StaticDataManager* data = StaticDataManager::Main();
    if (BridgeHelper::IsRedeemPageOn()) {
        // A deployment may ship the redeem rules as a language row of their own; the built-in text otherwise.
        static const std::string kRuleKey = "ruler_exam";
        std::optional<std::string> exam = data ? data->getDictDataByStr(kRuleKey) : std::nullopt;
        t->SetText(exam ? *exam : std::string(LongRule()));
    } else {
        t->SetText(StaticDataManager::TranslateTitle(kShortRule));
    }
}

void CashOutRuleUI::OnClickClose() { node()->SetActive(false); }

void CashOutRuleUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = Panel(root, {640, 900});
    auto* r = root.AddComponent<CashOutRuleUI>();
    ShellUi::Label(panel, "Title", "Rules", {560, 60}, {0, -390}, 40, eng::TextAlign::Center, kInk)->style.bold = true;
    eng::Node* textNode = ShellUi::Child(panel, "RuleText", {560, 700}, {0, 20});
    auto* t = textNode->AddComponent<eng::Text>();
    t->style.size = 26;
    t->style.align = eng::TextAlign::Left;
    t->color = eng::Color{0.25f, 0.25f, 0.3f, 1};
    t->SetText(kShortRule);
    r->ruleText = t;
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {280, -410});
    eng::Handle<CashOutRuleUI> self(r);
    close->onClick.AddListener([self] {
        if (self) self->OnClickClose();
    });
}

// ------------------------------------------------------------------------------------- cash out

void CashOutUI::Show() {
    node()->SetActive(true);
    if (eng::Text* t = valueText.Get()) t->SetText("$" + CoinDataManager::Format(CoinDataManager::StoredValue()));
}

void CashOutUI::OnClickCashOut() {
    if (BridgeHelper::IsRedeemPageOn()) {
        OpenRedeemPage();
        return;
    }
    if (CashOutPopUpDialog* d = CashOutPopUpDialog::Instance())
        d->ShowDialogWithType(CoinDataManager::StoredValue() < 10.0f ? CashOutPopUpDialogType::AlmostThere
                                                                      : CashOutPopUpDialogType::OutOfStock);
}

void CashOutUI::OnClickRule() {
    if (CashOutRuleUI* r = CashOutRuleUI::Instance()) r->Show();
}

void CashOutUI::Close() { node()->SetActive(false); }

void CashOutUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = Panel(root, {640, 640});
    auto* ui = root.AddComponent<CashOutUI>();
    ShellUi::Label(panel, "Title", "Cash Out", {560, 60}, {0, -250}, 42, eng::TextAlign::Center, kInk)->style.bold = true;
    ShellUi::Image(panel, "Icon", "Sprites/UI/coin", {140, 140}, {0, -120});
    eng::Node* value = ShellUi::Child(panel, "Value", {400, 90}, {0, 10});
    auto* t = ShellUi::BoldText(value, 64, eng::Color{0.13f, 0.55f, 0.25f, 1});
    ui->valueText = t;
    eng::Button* cash = ShellUi::Button(panel, "CashOutBtn", "Sprites/UI/button_green", {320, 96}, {0, 140}, "Cash Out", 34);
    eng::Button* rule = ShellUi::Button(panel, "RuleBtn", "Sprites/UI/button_blue", {200, 70}, {0, 245}, "Rules", 28);
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {280, -280});
    eng::Handle<CashOutUI> self(ui);
    cash->onClick.AddListener([self] {
        if (self) self->OnClickCashOut();
    });
    rule->onClick.AddListener([self] {
        if (self) self->OnClickRule();
    });
    close->onClick.AddListener([self] {
        if (self) self->Close();
    });
}

// ----------------------------------------------------------------------------------------- popup

void GainGoldUI::Start() {
    if (eng::Node* light = lightImage.Get())
        eng::Tweens().Rotate(light, 360, 4.0f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Incremental);
}

void GainGoldUI::OpenGainGoldUI(float glodnum) {
    nlohmann::ordered_json v;
    v["record"] = CoinDataManager::Format(CoinDataManager::StoredValue());
    Record("Marivane_coin_hold", v);
    if (eng::Text* t = amountText.Get()) t->SetText("$" + CoinDataManager::Format(glodnum));
    node()->SetActive(true);
}

void GainGoldUI::OnClaimButton() {
    if (!PersistenDataHelper::ReadBool(kHasShownGainGoldDialogBefore, false) && BridgeHelper::IsRedeemPageOn()) OpenRedeemPage();
    PersistenDataHelper::SetInt(kHasShownGainGoldDialogBefore, 1);
    const bool ask = RemoteConfigManager::Instance && RemoteConfigManager::Instance->shouldShowEvaluateDialog;
    if (ask && EvaluateUI::ShouldOffer())
        if (EvaluateUI* e = EvaluateUI::Instance()) e->Show();
    node()->SetActive(false);
}

void GainGoldUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = Panel(root, {560, 560});
    auto* g = root.AddComponent<GainGoldUI>();
    g->lightImage = ShellUi::Image(panel, "Light", "Sprites/UI/star", {380, 380}, {0, -40})->node();
    g->lightImage->opacity = 0.4f;
    ShellUi::Image(panel, "Icon", "Sprites/UI/coin", {160, 160}, {0, -60});
    ShellUi::Label(panel, "Title", "You got cash!", {500, 60}, {0, -220}, 38, eng::TextAlign::Center, kInk)->style.bold = true;
    eng::Node* amount = ShellUi::Child(panel, "Amount", {400, 80}, {0, 90});
    auto* t = ShellUi::BoldText(amount, 56, eng::Color{0.13f, 0.55f, 0.25f, 1});
    g->amountText = t;
    eng::Button* claim = ShellUi::Button(panel, "ClaimBtn", "Sprites/UI/button_green", {280, 90}, {0, 200}, "Claim", 34);
    eng::Handle<GainGoldUI> self(g);
    claim->onClick.AddListener([self] {
        if (self) self->OnClaimButton();
    });
}
