/*
 * Runs the star popup and stores whether it may be offered again. ChangeValue keeps the chosen
 * number, Update enables the submit button from it, and the two buttons write the stored keys that
 * ShouldOffer reads. BuildTemplate creates the node tree and fills the handles. ChangeValue finds
 * the stars by path, so the node names in both places must agree.
 */
#include "game/shell/share/EvaluateUI.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/services/Nexo.h"
#include "game/shell/ShellUi.h"

bool EvaluateUI::ShouldOffer() {
    // This key is a done flag, not a number of stars. Once it is set, the time of the last "later"
    // no longer matters.
    if (PersistenDataHelper::ReadBool(starLevels, false)) return false;
    // OnLaterButton stores the time with a leading space, which std::from_chars would reject, so
    // spaces are removed before parsing.
    std::string mark = PersistenDataHelper::ReadString(timeMark, "");
    while (!mark.empty() && mark.front() == ' ') mark.erase(mark.begin());
    if (mark.empty()) return true;
    int64_t at = 0;
    // The number must fill the whole text: "123x" parses as 123 but stops before the end, so it
    // counts as unreadable.
    auto [end, ec] = std::from_chars(mark.data(), mark.data() + mark.size(), at);
    if (ec != std::errc() || end != mark.data() + mark.size()) return true;  // unreadable: offer again
    // A mark of 1000000 blocks the offer up to 1086399 and allows it again from 1086400.
    return TimeUtils::GetTimeStampInSeconds() - at >= kPostponeSeconds;
}

void EvaluateUI::Show() {
    node()->SetActive(true);
    NEXO::Instance().Usage().record("Marivane_Rate_Show");
    if (eng::Node* p = plane.Get()) p->SetActive(true);
    if (eng::Node* m = mask.Get()) m->SetActive(true);
    if (eng::Node* t = TipImage.Get()) t->SetActive(false);
    selectButtonValue = 0;
}

void EvaluateUI::Update(float) {
    // Set every frame, so the button follows the value whichever method changed it.
    if (eng::Button* b = SubmitButton.Get()) b->interactable = selectButtonValue > 0;
}

void EvaluateUI::ChangeValue(int buttonValue) {
    selectButtonValue = buttonValue;
    // Stars are numbered from 1: a value of 3 lights Star1 to Star3 and turns Star4 and Star5 off.
    if (eng::Node* p = plane.Get())
        for (int i = 1; i <= 5; ++i)
            if (eng::Node* on = p->Find("Stars/Star" + std::to_string(i) + "/On")) on->SetActive(i <= buttonValue);
}

void EvaluateUI::OnSubmitButton() {
    if (selectButtonValue <= 0) return;
    nlohmann::ordered_json values;
    values["record"] = 1;
    values["star"] = selectButtonValue;
    NEXO::Instance().Usage().record("Marivane_Offlinepop_Submit_Click", values);
    // Written before the branch below, so a low rating ends the offers as well. The number of
    // stars goes only into the usage record.
    PersistenDataHelper::SetInt(starLevels, 1);
    if (selectButtonValue > 3) {
        node()->SetActive(false);
        return;
    }
    // One to three stars swap the panel for the thank-you tip. The root stays active because the
    // tip is its child; CloseLater hides it two seconds later.
    if (eng::Node* t = TipImage.Get()) t->SetActive(true);
    if (eng::Node* p = plane.Get()) p->SetActive(false);
    if (eng::Node* m = mask.Get()) m->SetActive(false);
    StartRoutine(CloseLater());
}

eng::Routine EvaluateUI::CloseLater() {
    co_await eng::WaitSeconds(2.0f);
    CloseUI();
}

void EvaluateUI::OnLaterButton() {
    NEXO::Instance().Usage().record("Marivane_Offlinepop_Later_Click");
    // The upper bound given to the read leaves room for the + 1, so the sum still fits in int32_t.
    const int32_t times = PersistenDataHelper::ReadInt(kClickLaterTimes, 0, INT32_MAX - 1, 0) + 1;
    PersistenDataHelper::SetInt(kClickLaterTimes, times);
    // The first "later" only postpones. The second makes the count 2 and sets the done flag, after
    // which the time stored below has no effect.
    if (times > 1) PersistenDataHelper::SetInt(starLevels, 1);
    PersistenDataHelper::SetString(timeMark, " " + std::to_string(TimeUtils::GetTimeStampInSeconds()));
    CloseUI();
}

void EvaluateUI::CloseUI() { node()->SetActive(false); }

void EvaluateUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    eng::Node* maskNode = ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {620, 520})->node();
    ShellUi::Label(panel, "Title", "Rate us", {560, 60}, {0, -190}, 40, eng::TextAlign::Center,
                   eng::Color{0.16f, 0.22f, 0.42f, 1})->style.bold = true;
    ShellUi::Label(panel, "Ask", "Do you enjoy the game?", {560, 50}, {0, -120}, 30, eng::TextAlign::Center,
                   eng::Color{0.25f, 0.25f, 0.3f, 1});
    eng::Node* stars = ShellUi::Child(panel, "Stars", {480, 100}, {0, -20});
    auto* ui = root.AddComponent<EvaluateUI>();
    eng::Handle<EvaluateUI> self(ui);
    for (int i = 1; i <= 5; ++i) {
        // Subtracting 3 centres the row: the five stars sit at -184, -92, 0, 92 and 184.
        eng::Button* b = ShellUi::Button(stars, "Star" + std::to_string(i), "Sprites/UI/star_empty", {84, 84},
                                         {static_cast<float>(i - 3) * 92.0f, 0});
        ShellUi::Image(b->node(), "On", "Sprites/UI/star", {84, 84})->node()->SetActive(false);
        b->onClick.AddListener([self, i] {
            if (self) self->ChangeValue(i);
        });
    }
    eng::Button* later = ShellUi::Button(panel, "LaterButton", "Sprites/UI/button_grey", {230, 90}, {-130, 160}, "Later", 32);
    eng::Button* submit = ShellUi::Button(panel, "SubmitButton", "Sprites/UI/button_green", {230, 90}, {130, 160}, "Submit", 32);
    eng::Node* tip = ShellUi::Image(&root, "TipImage", "Sprites/UI/tip_bg", {560, 160})->node();
    ShellUi::Label(tip, "Text", "Thank you for your feedback!", {520, 120}, {}, 32, eng::TextAlign::Center,
                   eng::Color{0.16f, 0.22f, 0.42f, 1});
    tip->SetActive(false);
    ui->evaluateUI = &root;
    ui->plane = panel;
    ui->mask = maskNode;
    ui->TipImage = tip;
    ui->SubmitButton = submit;
    later->onClick.AddListener([self] {
        if (self) self->OnLaterButton();
    });
    submit->onClick.AddListener([self] {
        if (self) self->OnSubmitButton();
    });
}
