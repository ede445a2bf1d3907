#include "app/Sandbox.h"

#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Follows the pointer while dragged and settles with a small bounce where it is let go.
class DragAround : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler,
                   public eng::IEndDragHandler {
public:
    void OnBeginDrag(eng::PointerEventData&) override {
        node()->SetAsLastSibling();
        engine().tweens().Scale(node(), 1.15f, 0.1f);
    }
    void OnDrag(eng::PointerEventData& e) override { node()->SetPosition(e.referencePosition); }
    void OnEndDrag(eng::PointerEventData&) override { engine().tweens().Scale(node(), 1.0f, 0.15f); }
};

eng::Node* AddImage(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 pos,
                    eng::Vec2 size) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = n->anchorMax = {0, 0};
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    auto* img = n->AddComponent<eng::UiImage>();
    img->preserveAspect = true;
    img->SetSpritePath(sprite);
    return n;
}

eng::Text* AddText(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec2 pos, float size,
                   eng::Color color) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = n->anchorMax = {0, 0};
    n->anchoredPosition = pos;
    n->sizeDelta = {680, size * 1.6f};
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = size;
    t->style.align = eng::TextAlign::Center;
    t->color = color;
    t->SetText(text);
    return t;
}

void Build(eng::Engine& engine, eng::Scene& scene) {
    eng::Node* canvas = engine.CreateRoot("Canvas", scene);
    canvas->AddComponent<eng::Canvas>();
    engine.clearColor = eng::Color::Hex(0x0b2a4a);

    eng::Node* bg = canvas->CreateChild("Background");
    bg->anchorMin = {0, 0};
    bg->anchorMax = {1, 1};
    bg->sizeDelta = {0, 0};
    bg->AddComponent<eng::UiImage>()->color = eng::Color::Hex(0x17507a);

    AddText(canvas, "Title", "Finmerry sandbox", {360, 90}, 44, eng::Color::White());
    AddText(canvas, "Chinese", "拖动小鱼，合并成更大的鱼！", {360, 170}, 34, eng::Color::Hex(0xffe08a));
    AddText(canvas, "Thai", "ลากปลาสองตัวมารวมกัน", {360, 230}, 34, eng::Color::Hex(0xa8f0c8));

    // Fish to drag.
    for (int i = 0; i < 6; ++i) {
        const std::string id = std::to_string(10001 + i * 3);
        eng::Node* fish = AddImage(canvas, "Fish" + std::to_string(i), "Sprites/Buildings/" + id,
                                   {140.0f + float(i % 3) * 220.0f, 420.0f + float(i / 3) * 220.0f}, {160, 160});
        fish->AddComponent<DragAround>();
    }

    // A fish that swims back and forth for ever.
    eng::Node* swimmer = AddImage(canvas, "Swimmer", "Sprites/Buildings/20005", {120, 900}, {120, 120});
    engine.tweens().LocalMove(swimmer, {600, 900}, 2.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);

    // A button that bounces and counts.
    eng::Node* button = AddImage(canvas, "Button", "Sprites/UI/button_green", {360, 1110}, {300, 110});
    button->raycastTarget = true;
    eng::Text* label = AddText(button, "Label", "Tap me", {150, 55}, 36, eng::Color::White());
    auto* b = button->AddComponent<eng::Button>();
    b->pressScale = 0.95f;
    eng::Handle<eng::Node> handle(button);
    eng::Handle<eng::Text> labelHandle(label);
    auto taps = std::make_shared<int>(0);
    b->onClick.AddListener([handle, labelHandle, taps] {
        if (!handle) return;
        handle->engine().tweens().PunchScale(handle.Get(), {0.2f, 0.2f}, 0.3f);
        if (labelHandle) labelHandle->SetText("Taps: " + std::to_string(++*taps));
    });
}

}  // namespace

void Sandbox::Register(eng::Engine& engine) { engine.RegisterScene(kSceneName, Build); }
