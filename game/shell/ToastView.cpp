/*
 * Builds one overlay canvas on the persistent scene and shows one message at a time on it. Install
 * connects the desktop toast service to the view through a file-level pointer, Show fills the
 * label and starts the countdown, and Update fades the panel and hides it when time is up. The
 * component sleeps between toasts and Show wakes it.
 */
#include "game/shell/ToastView.h"

#include <algorithm>

#include "engine/platform/Feedback.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr int kSortOrder = 30000;  // above the test ad (10000) and every dialog layer
ToastView* g_current = nullptr;
}  // namespace

ToastView* ToastView::Install(eng::Engine& engine) {
    if (eng::Node* existing = engine.Find(std::string("/") + kRootName))
        if (auto* view = existing->GetComponent<ToastView>()) return view;
    eng::Node* root = engine.CreateRoot(kRootName, engine.persistentScene());
    root->AddComponent<eng::Canvas>()->SetSortOrder(kSortOrder);
    root->anchorMin = {0, 0};
    root->anchorMax = {1, 1};
    root->blocksInput = false;

    // Low on the screen, clear of the top bar and the board's first rows, as phones place theirs.
    eng::UiImage* bg = ShellUi::Image(root, "Toast", {}, {600, 96}, {0, 330}, eng::Color::Hex(0x1b2233, 0.88f));
    eng::Node* panel = bg->node();
    // Already in the player's language: a plain label, not one kept translated.
    eng::Node* text = ShellUi::Child(panel, "Text", {560, 80});
    auto* label = text->AddComponent<eng::Text>();
    label->style.size = 30;
    label->style.align = eng::TextAlign::Center;
    label->style.wrap = true;
    panel->SetActive(false);

    auto* view = root->AddComponent<ToastView>();
    view->panel_ = panel;
    view->label_ = label;
    g_current = view;
    // Where the toast service is not the desktop one, the cast yields null and nothing is
    // rerouted. The callback reads g_current when it runs instead of capturing the view, so a
    // toast that arrives after OnDestroy is dropped.
    if (auto* desktop = dynamic_cast<eng::DesktopToast*>(&eng::Toast()))
        desktop->SetOverlay([](const std::string& text) {
            if (g_current) g_current->Show(text);
        });
    return view;
}

void ToastView::Show(const std::string& text) {
    eng::Node* panel = panel_.Get();
    eng::Text* label = label_.Get();
    // Empty text leaves a toast already on show and its countdown untouched.
    if (!panel || !label || text.empty()) return;
    label->SetText(text);
    panel->opacity = 1;
    panel->SetActive(true);
    left_ = kShowSeconds;
    Wake();
}

void ToastView::Update(float dt) {
    if (left_ <= 0) return Sleep();  // until the next toast
    left_ -= dt;
    eng::Node* panel = panel_.Get();
    if (!panel) return;
    if (left_ <= 0) {
        panel->SetActive(false);
        return;
    }
    // With more than 0.25 s left the ratio exceeds 1 and is capped at full opacity; with 0.1 s
    // left it gives 0.4.
    panel->opacity = std::min(1.0f, left_ / kFadeSeconds);
}

void ToastView::OnDestroy() {
    // A view that is not the current one must leave the pointer and the overlay alone, since they
    // belong to another view.
    if (g_current != this) return;
    g_current = nullptr;
    if (auto* desktop = dynamic_cast<eng::DesktopToast*>(&eng::Toast())) desktop->SetOverlay(nullptr);
}
