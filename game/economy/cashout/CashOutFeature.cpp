#include "game/economy/cashout/CashOutFeature.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/cashout/CashOutScreens.h"
#include "game/economy/cashout/CoinDataManager.h"
#include "game/shell/web/BridgeHelper.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

const std::vector<ShellTemplate>& CashOutFeature::Templates() {
    static const std::vector<ShellTemplate> list = {
        {CashOutUI::TypeName, {"Panel/Value", "Panel/CashOutBtn", "Panel/RuleBtn", "Panel/CloseBtn"}, {}},
        {CashOutRuleUI::TypeName, {"Panel/RuleText", "Panel/CloseBtn"}, {}},
        {CashOutPopUpDialog::TypeName, {"Panel/Title", "Panel/Desc", "Panel/OkBtn/Text"}, {}},
        {GainGoldUI::TypeName, {"Panel/Light", "Panel/Amount", "Panel/ClaimBtn"}, {}},
    };
    return list;
}

void CashOutFeature::RegisterTemplates(eng::Engine& engine) {
    eng::Templates& t = engine.templates();
    t.Register(CashOutUI::TypeName, &CashOutUI::BuildTemplate);
    t.Register(CashOutRuleUI::TypeName, &CashOutRuleUI::BuildTemplate);
    t.Register(CashOutPopUpDialog::TypeName, &CashOutPopUpDialog::BuildTemplate);
    t.Register(GainGoldUI::TypeName, &GainGoldUI::BuildTemplate);
}

void CashOutFeature::Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);
    RouterManager::RegisterRoute(Route::CashOutUI, [](bool) {
        if (CashOutUI* c = CashOutUI::Instance()) c->Show();
    });
    if (canvas->Find(CoinDataManager::kNodeName)) return;

    // Next to the phone entrance, upper left under the top bar.
    eng::Button* entrance = ShellUi::Button(canvas, kEntranceName, "Sprites/UI/coin", {84, 84}, {});
    eng::Node* e = entrance->node();
    e->anchorMin = e->anchorMax = {0, 0};
    e->pivot = {0, 0};
    e->anchoredPosition = {150, 172};
    eng::Node* tag = ShellUi::Image(e, "Tag", "", {96, 28}, {0, 34}, eng::Color{0.12f, 0.18f, 0.3f, 0.9f})->node();
    eng::Node* label = ShellUi::Child(tag, "Cash", {96, 28}, {});
    auto* cash = ShellUi::BoldText(label, 20, eng::Color{0.55f, 0.95f, 0.55f, 1});
    entrance->onClick.AddListener([] { RouterManager::Open(Route::CashOutUI); });
    e->SetActive(false);
    if (eng::Node* launch = canvas->Find("LaunchPage")) e->SetSiblingIndex(launch->GetSiblingIndex());

    eng::Node* ledgerNode = engine.CreateNode(CoinDataManager::kNodeName, canvas);
    CoinDataManager* ledger = ledgerNode->AddComponent<CoinDataManager>();
    ledger->coinText = cash;
    cash->SetText("$" + CoinDataManager::Format(ledger->currentCoinCount));
    if (BridgeHelper* b = BridgeHelper::instance) b->RedeemEntrance = e;
}
