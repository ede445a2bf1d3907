/*
 * Drives the small moving parts of the goal screens and builds their common pieces from ShellUi
 * calls. ProgressBar wires a bar, after which both setters funnel into SetWidth, the one place
 * that sizes the fill. A fade starts when a target is set, and Update then advances it frame by
 * frame until the opacity equals that target. The builders return raw pointers into the tree they
 * add to, so callers can go on arranging the pieces.
 */
#include "game/goals/GoalWidgets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"

// --------------------------------------------------------------------------------- CustomProgress

void CustomProgress::SetCurrent(int32_t current) {
    if (current < 0) return;
    // Past the target the counter stops at it: "20/20", never "25/20".
    const int32_t shown = max > 0 ? std::min(current, max) : current;
    if (progressText) progressText->SetText(std::to_string(shown) + "/" + std::to_string(max));
    // With a maxLength of 292, 5 of 20 gives a ratio of 0.25 and a fill of 73. A max of zero or
    // less counts as full, which also avoids the division.
    const float ratio = max > 0 ? std::min(1.0f, static_cast<float>(current) / static_cast<float>(max)) : 1.0f;
    SetWidth(maxLength * ratio);
}

void CustomProgress::SetProgress(float p) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(p >= 0 && p <= 1)) return;
    SetWidth(maxLength * p);
}

void CustomProgress::SetWidth(float w) {
    if (eng::Node* fill = progressRectTransform.Get()) {
        fill->sizeDelta.x = w;
        // A fill of half a unit or less is hidden, and fillWidth then reports 0 even though
        // sizeDelta keeps the value.
        fill->SetActive(w > 0.5f);
    }
}

float CustomProgress::fillWidth() const {
    const eng::Node* fill = progressRectTransform.Get();
    return fill && fill->activeSelf() ? fill->sizeDelta.x : 0;
}

// ---------------------------------------------------------------------------------- FadeInFadeOut

void FadeInFadeOut::SetTarget(float t) {
    target_ = t;
    // fading() compares with target_, so the target must be stored first.
    node()->blocksInput = fading();
    node()->raycastTarget = true;
}

bool FadeInFadeOut::fading() const { return node()->opacity != target_; }

void FadeInFadeOut::Update(float dt) {
    eng::Node* n = node();
    if (n->opacity == target_) {
        n->blocksInput = false;
        return;
    }
    // At speed 8 a frame of 0.05 s covers 0.4 of the remaining distance: 0 to 0.4, then 0.64. The
    // cap at 1 keeps a long frame from overshooting.
    float a = n->opacity + (target_ - n->opacity) * std::min(1.0f, alphaSpeed * dt);
    // The steps shrink as the target nears, and the exact comparisons here and in fading() need
    // this snap to end the fade.
    if (std::fabs(a - target_) < 0.01f) a = target_;
    n->opacity = a;
    n->blocksInput = a != target_;
}

// -------------------------------------------------------------------------------------- IncomeSeen

bool IncomeSeen::Changed() {
    const int64_t now = CityManager::Instance().GetIncrease();
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

// ------------------------------------------------------------------------------------------ GoalUi

namespace GoalUi {

eng::Node* DialogPanel(eng::Node& root, std::string_view title, eng::Vec2 size) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", size)->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();
    // y grows downwards from the panel's centre: a height of 900 puts the top edge at -450 and the
    // header at -430.
    const float top = -size.y / 2;
    ShellUi::Image(panel, "Header", "Sprites/UI/panel_header", {420, 100}, {0, top + 20});
    eng::Text* t = ShellUi::Label(panel, "Title", title, {340, 72}, {0, top + 20}, 38);
    t->style.bold = true;
    t->style.wrap = false;
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {size.x / 2 - 30, top + 30});
    close->node()->AddComponent<CloseButton>()->setUpdate = true;
    return panel;
}

CustomProgress* ProgressBar(eng::Node* parent, std::string_view name, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* bar = ShellUi::Image(parent, name, "Sprites/UI/bar_bg", size, pos)->node();
    eng::Node* fill = ShellUi::Image(bar, "Fill", "Sprites/UI/bar_fill", {0, size.y - 8})->node();
    fill->anchorMin = {0, 0.5f};
    fill->anchorMax = {0, 0.5f};
    fill->pivot = {0, 0.5f};
    fill->anchoredPosition = {4, 0};
    eng::Node* textNode = ShellUi::Child(bar, "Text", size);
    auto* text = ShellUi::BoldText(textNode, std::min(24.0f, size.y - 6));
    auto* p = bar->AddComponent<CustomProgress>();
    p->progressRectTransform = fill;
    p->progressText = text;
    // The fill starts 4 in from the left, so taking 8 off leaves the same margin at the right: a
    // 300 wide bar fills up to 292.
    p->maxLength = size.x - 8;
    return p;
}


eng::Node* RedDot(eng::Node* button, float diameter) {
    eng::Node* dot = ShellUi::Image(button, "RedDot", "Sprites/UI/red_dot", {diameter, diameter})->node();
    dot->anchorMin = dot->anchorMax = {1, 0};
    dot->pivot = {0.5f, 0.5f};
    dot->anchoredPosition = {-diameter * 0.35f, diameter * 0.35f};
    dot->blocksInput = false;
    dot->SetActive(false);
    return dot;
}

eng::Button* ClaimButton(eng::Node* row, eng::Vec2 pos, eng::Text** rewardText) {
    eng::Button* claim = ShellUi::Button(row, "ClaimBtn", "Sprites/UI/button_green", {150, 74}, pos);
    ShellUi::Image(claim->node(), "Coin", "Sprites/UI/coin_small", {30, 30}, {-48, 0})->node()->blocksInput = false;
    eng::Node* reward = ShellUi::Child(claim->node(), "Reward", {100, 40}, {14, 0});
    auto* rt = ShellUi::BoldText(reward, 26, eng::Color::White(), eng::TextAlign::Left);
    reward->blocksInput = false;
    if (rewardText) *rewardText = rt;
    return claim;
}

void DestroyChildren(eng::Node* parent) {
    if (!parent) return;
    std::vector<eng::Node*> rows;
    for (auto& c : parent->children())
        if (!c->destroyed()) rows.push_back(c.get());
    // The nodes are gathered first, so Destroy does not run while children() is being walked.
    for (eng::Node* r : rows) parent->engine().Destroy(r);
}

void OnClick(eng::Node* button, std::function<void()> fn) {
    if (!button) return;
    if (auto* b = button->GetComponent<eng::Button>()) b->onClick.AddListener(std::move(fn));
}

}  // namespace GoalUi
