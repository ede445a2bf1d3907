#include "game/shell/SushiRound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

void SushiRound::Awake() {
    if (!instance) instance = this;
    sushiLevel = PersistenDataHelper::ReadInt("GLOBAL_SUSHI_LEVEL", 1, 998, 1);
}

void SushiRound::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SushiRound::Start() { ShowNext(); }

void SushiRound::ShowNext() {
    const int slot = eng::Random::Range(0, kSlots);
    if (eng::Node* s = slots[static_cast<size_t>(slot)].Get()) s->SetActive(true);
    // Higher sushi levels come faster.
    nextIn_ = std::max(0.4f, 1.5f - 0.05f * static_cast<float>(sushiLevel));
}

void SushiRound::Update(float dt) {
    if (isGameOver) return;
    duration -= dt;
    if (eng::Text* text = timerText.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, duration)))));
    if (duration <= 0) {
        isGameOver = true;
        eng::Log::Info("Sushi", "round over, caught " + std::to_string(killCount));
        Back();
        return;
    }
    nextIn_ -= dt;
    if (nextIn_ <= 0) ShowNext();
}

void SushiRound::Catch(int slot) {
    if (isGameOver) return;
    if (slot < 0 || slot >= kSlots) return;
    eng::Node* s = slots[static_cast<size_t>(slot)].Get();
    if (!s || !s->activeSelf()) return;
    s->SetActive(false);
    ++killCount;
}

void SushiRound::Back() {
    isGameOver = true;
    if (RouterManager::instance) RouterManager::instance->exitGuardSushi();
}

void SushiRound::BuildScene(eng::Engine& engine, eng::Scene& scene) {
    eng::Node* root = engine.CreateRoot("SushiCanvas", scene);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortOrder = 200;
    eng::Node* background = ShellUi::Image(root, "Background", {}, {0, 0}, {}, eng::Color{0.95f, 0.85f, 0.7f, 1})->node();
    background->raycastTarget = true;
    ShellUi::Stretch(background);
    eng::Node* timer = ShellUi::Child(root, "Timer", {300, 100}, {0, -520});
    auto* t = timer->AddComponent<eng::Text>();
    t->style.size = 64;
    t->style.align = eng::TextAlign::Center;
    t->color = eng::Color{0.4f, 0.2f, 0.1f, 1};
    t->SetText("30");

    eng::Node* tray = ShellUi::Child(root, "Tray", {660, 440}, {0, 40});
    auto* round = root->AddComponent<SushiRound>();
    round->timerText = t;
    eng::Handle<SushiRound> handle(round);
    for (int i = 0; i < kSlots; ++i) {
        const float x = static_cast<float>(i % 3 - 1) * 210;
        const float y = static_cast<float>(i / 3) * 220 - 110;
        eng::Button* b = ShellUi::Button(tray, "Sushi" + std::to_string(i), "Sprites/UI/sushi", {160, 160}, {x, y});
        b->onClick.AddListener([handle, i] {
            if (handle) handle->Catch(i);
        });
        b->node()->SetActive(false);
        round->slots[static_cast<size_t>(i)] = b->node();
    }
    eng::Button* back = ShellUi::Button(root, "BackBtn", "Sprites/UI/button_red", {240, 90}, {0, 520}, "Close", 34);
    back->onClick.AddListener([handle] {
        if (handle) handle->Back();
    });
}
