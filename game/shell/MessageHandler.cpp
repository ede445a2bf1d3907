#include "game/shell/MessageHandler.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kFadeSpeed = 3.0f;
}

void MessageHandler::Attach(eng::Node* canvas) {
    // The launch screen stays the canvas's last child.
    if (canvas->Find(kTemplate) != nullptr) return;
    MessageHandler* banner = Build(canvas);
    if (eng::Node* launch = canvas->Find("LaunchPage")) banner->node()->SetSiblingIndex(launch->GetSiblingIndex());
}

MessageHandler* MessageHandler::Build(eng::Node* parent) {
    eng::Node* root = parent->engine().CreateNode(kTemplate, parent);
    BuildTemplate(*root);
    return root->GetComponent<MessageHandler>();
}

void MessageHandler::BuildTemplate(eng::Node& rootNode) {
    eng::Node* root = &rootNode;
    eng::Engine& engine = root->engine();
    root->anchorMin = {0.5f, 0.0f};
    root->anchorMax = {0.5f, 0.0f};
    root->pivot = {0.5f, 0.5f};
    root->anchoredPosition = {0, 300};
    root->sizeDelta = {620, 72};
    root->blocksInput = false;

    eng::Node* bg = engine.CreateNode("Background", root);
    bg->anchorMin = {0, 0};
    bg->anchorMax = {1, 1};
    bg->sizeDelta = {0, 0};
    bg->blocksInput = false;
    auto* image = bg->AddComponent<eng::UiImage>();
    image->raycastTargetOnAwake = false;
    image->SetSpritePath("Sprites/UI/tip_bg");
    image->color = eng::Color::Clear();

    eng::Node* label = engine.CreateNode("MessageText", bg);
    label->anchorMin = {0, 0};
    label->anchorMax = {1, 1};
    label->sizeDelta = {-32, 0};
    auto* text = label->AddComponent<eng::Text>();
    text->style.size = 30;
    text->style.align = eng::TextAlign::Center;
    text->style.wrap = false;
    text->color = eng::Color::Clear();

    auto* handler = root->AddComponent<MessageHandler>();
    handler->messageText = text;
    handler->backgroundImage = image;
    handler->localPos = bg->anchoredPosition;
}

void MessageHandler::Awake() { _instance = this; }

void MessageHandler::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MessageHandler::OnEnable() {
    if (eng::UiImage* bg = backgroundImage.Get()) localPos = bg->node()->anchoredPosition;
    localPosTaken_ = true;
}

void MessageHandler::OnDisable() {
    // The engine stops our routines with the node; the banner then starts over from idle.
    routine_ = 0;
}

void MessageHandler::Draw(float t) {
    opacity_ = t;
    // White on the dark banner, whatever colour the caller asked for: it reads on every background.
    if (eng::Text* label = messageText.Get()) label->color = {1, 1, 1, t};
    if (eng::UiImage* bg = backgroundImage.Get()) bg->color = {1, 1, 1, t};
}

void MessageHandler::StopBanner() {
    if (routine_ != 0) StopRoutine(routine_);
    routine_ = 0;
    if (eng::UiImage* bg = backgroundImage.Get()) {
        eng::Node* n = bg->node();
        n->engine().tweens().Kill(n);
        n->anchoredPosition = localPos;
        n->localScale = {1, 1};
        n->opacity = 1;
    }
}

void MessageHandler::ShowMessage(std::string_view text, float duration, eng::Color, bool isBuff) {
    if (text == prevText) return;
    if (eng::Text* label = messageText.Get()) label->SetText(text);
    StopBanner();
    if (!isActiveAndEnabled()) return;  // not on screen: only the label changes
    // The duplicate rule compares against what is actually on show.
    prevText = std::string(text);
    routine_ = StartRoutine(BannerRoutine(duration, isBuff));
}

eng::Routine MessageHandler::BannerRoutine(float duration, bool isBuff) {
    float t = 0.0f;
    Draw(t);
    while (t < 1.0f) {
        co_await eng::WaitFrames(1);
        t = std::min(1.0f, t + kFadeSpeed * eng::Time::deltaTime());
        Draw(t);
    }
    co_await eng::WaitSeconds(duration);
    if (!isBuff) {
        while (t > 0.0f) {
            co_await eng::WaitFrames(1);
            t = std::max(0.0f, t - kFadeSpeed * eng::Time::deltaTime());
            Draw(t);
        }
        routine_ = 0;
        Reset();
        co_return;
    }
    eng::UiImage* bg = backgroundImage.Get();
    eng::Node* area = buffArea.Get();
    if (bg == nullptr || area == nullptr) {
        routine_ = 0;
        Reset();
        co_return;
    }
    eng::Node* n = bg->node();
    eng::TweenManager& tweens = n->engine().tweens();
    tweens.Move(n, area->position() + eng::Vec2{16, 0}, 0.3f).SetEase(eng::Ease::InCubic).OnComplete([this] {
        Reset();
    });
    tweens.Scale(n, eng::Vec2{0.001f, 0.1f}, 0.3f).SetEase(eng::Ease::InCubic);
    tweens.Fade(n, 0.0f, 0.1f).SetDelay(0.2f).SetEase(eng::Ease::InCubic);
    routine_ = 0;
}

void MessageHandler::Reset() {
    StopBanner();
    Draw(0.0f);
    prevText.clear();
}
