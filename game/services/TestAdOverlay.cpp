#include "game/services/TestAdOverlay.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

eng::Node* Fill(eng::Engine& engine, const char* name, eng::Node* parent) {
    eng::Node* n = engine.CreateNode(name, parent);
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    return n;
}

eng::Text* Label(eng::Engine& engine, const char* name, eng::Node* parent, eng::Vec2 pos, float size) {
    eng::Node* n = engine.CreateNode(name, parent);
    n->anchorMin = {0.5f, 0.5f};
    n->anchorMax = {0.5f, 0.5f};
    n->anchoredPosition = pos;
    n->sizeDelta = {640, size * 1.6f};
    n->blocksInput = false;
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = size;
    t->style.align = eng::TextAlign::Center;
    t->style.wrap = false;
    return t;
}

}  // namespace

TestAdOverlay* TestAdOverlay::Build(eng::Engine& engine, TestAdMediation& ad) {
    eng::Node* root = engine.CreateNode("TestAdCanvas");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetSortOrder(10000);
    root->anchorMin = {0, 0};
    root->anchorMax = {1, 1};
    engine.DontDestroyOnLoad(root);

    eng::Node* panel = Fill(engine, "TestAd", root);
    panel->raycastTarget = true;
    auto* shade = panel->AddComponent<eng::UiImage>();
    shade->color = eng::Color::Hex(0x10141c, 0.96f);
    auto* body = panel->AddComponent<eng::Button>();
    body->onClick.AddListener([&ad] { ad.OnAdTapped(); });

    auto* overlay = root->AddComponent<TestAdOverlay>();
    overlay->ad_ = &ad;
    overlay->panel_ = panel;
    overlay->title_ = Label(engine, "Title", panel, {0, -120}, 44);
    overlay->countdown_ = Label(engine, "Countdown", panel, {0, 20}, 36);

    eng::Node* close = engine.CreateNode("Close", panel);
    close->anchorMin = {1, 0};
    close->anchorMax = {1, 0};
    close->pivot = {1, 0};
    close->anchoredPosition = {-24, 48};
    close->sizeDelta = {88, 88};
    close->raycastTarget = true;
    auto* closeImage = close->AddComponent<eng::UiImage>();
    closeImage->SetSpritePath("Sprites/UI/button_close");
    auto* closeButton = close->AddComponent<eng::Button>();
    closeButton->pressScale = 0.92f;
    closeButton->onClick.AddListener([&ad] { ad.OnCloseTapped(); });

    panel->SetActive(false);
    ad.SetView(overlay);
    return overlay;
}

void TestAdOverlay::Open(const std::string& unit, bool rewarded, int countdownSeconds) {
    rewarded_ = rewarded;
    if (eng::Text* t = title_.Get()) t->SetText(std::string(rewarded ? "Test reward video" : "Test ad") + "\n" + unit);
    SetCountdown(countdownSeconds, false);
    if (eng::Node* p = panel_.Get()) {
        p->SetActive(true);
        p->SetAsLastSibling();
    }
}

void TestAdOverlay::SetCountdown(int secondsLeft, bool rewardEarned) {
    eng::Text* t = countdown_.Get();
    if (t == nullptr) return;
    if (rewardEarned || secondsLeft <= 0) {
        t->SetText(rewarded_ ? "Reward earned" : "");
    } else {
        t->SetText((rewarded_ ? "Reward in " : "") + std::to_string(secondsLeft) + " s");
    }
}

void TestAdOverlay::Close() {
    if (eng::Node* p = panel_.Get()) p->SetActive(false);
}

void TestAdOverlay::OnDestroy() {
    if (ad_ != nullptr) ad_->SetView(nullptr);
    ad_ = nullptr;
}

const std::string& TestAdOverlay::CountdownText() const {
    static const std::string empty;
    eng::Text* t = countdown_.Get();
    return t ? t->text() : empty;
}
