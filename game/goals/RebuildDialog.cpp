#include "game/goals/RebuildDialog.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/RebuildBubble.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/ShellUi.h"

RebuildBubble* RebuildDialog::Bubble() {
    eng::Engine* e = eng::Engine::Current();
    eng::Node* n = e ? e->Find("/Canvas/RightBar/Rebuild") : nullptr;
    return n ? n->GetComponent<RebuildBubble>() : nullptr;
}

void RebuildDialog::OnDialogAwake() {
    if (eng::Node* n = node()->Find("Panel/Title")) Title = n->GetComponent<eng::Text>();
    if (eng::Node* n = node()->Find("Panel/Tip")) Tip = n->GetComponent<eng::Text>();
    GoalUi::OnClick(node()->Find("Panel/CloseBtn"), [this] { OnCloseClick(); });
    GoalUi::OnClick(node()->Find("Panel/CancelBtn"), [this] { OnCloseClick(); });
    GoalUi::OnClick(node()->Find("Panel/ConfirmBtn"), [this] { OnConfirmClick(); });
}

void RebuildDialog::OnBtnClick() {
    UsageAnalytics::Record("Marivane_Homepage_Rebuild_Button_Click");
    Open();
}

void RebuildDialog::OnBubbleClick() {
    if (RebuildBubble* b = Bubble()) b->OnBubbleClick();
    Open();
}

void RebuildDialog::Open() {
    node()->SetAsLastSibling();
    Show();
    if (RebuildBubble* b = Bubble()) b->BubbleDisable();
    const std::string city = RebuildBubble::DisplayName(CityManager::Instance().currentCityName());
    if (Title) Title->SetText(StringFormat(StaticDataManager::TranslateTitle("Rebuild {0}"), city));
    if (Tip) Tip->SetText(StringFormat(StaticDataManager::TranslateTitle("Rebuild {0} now?"), city));
    UsageAnalytics::Record("Marivane_Homepage_Recreatepage_Show");
}

void RebuildDialog::OnCloseClick() {
    if (!IsShown()) return;
    if (RebuildBubble* b = Bubble()) b->ShowCityRebuildBubble();
    UsageAnalytics::Record("Marivane_Homepage_Recreatepage_Back_Click");
    Close();
}

void RebuildDialog::OnConfirmClick() {
    // A second tap on the way out must not rebuild twice.
    if (!IsShown()) return;
    Close();
    try {
        if (RebuildBubble* b = Bubble()) b->DisableCityRebuildBubble();
        CityManager::Instance().Rebuild();
        UsageAnalytics::Record("Marivane_Homepage_Recreatepage_Recreate_Click");
    } catch (const std::exception& e) {
        eng::Log::Error("RebuildDialog", std::string("rebuild failed: ") + e.what());
    }
}

void RebuildDialog::Close() { Hide(); }

void RebuildDialog::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Rebuild", {560, 560});
    ShellUi::Image(panel, "Icon", "Sprites/UI/speed", {120, 120}, {0, -120});
    eng::Text* tip = ShellUi::Label(panel, "Tip", "", {480, 50}, {0, -20}, 30, eng::TextAlign::Center, GoalUi::kDarkText);
    tip->style.bold = true;
    eng::Text* desc = ShellUi::Label(panel, "Desc", "The board, level and coins start over. Every coin you earn afterwards is 10% more.",
                                     {470, 110}, {0, 70}, 23, eng::TextAlign::Center, GoalUi::kDarkText);
    desc->style.wrap = true;
    ShellUi::Button(panel, "CancelBtn", "Sprites/UI/button_grey", {200, 84}, {-115, 190}, "Cancel", 30);
    ShellUi::Button(panel, "ConfirmBtn", "Sprites/UI/button_red", {200, 84}, {115, 190}, "Confirm", 30);
    root.AddComponent<RebuildDialog>();
    root.SetActive(false);
}
