#include "game/sushi/GuardSushiScene.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ShellUi.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardSushi.h"

namespace {

const eng::Color kDark = eng::Color::Hex(0x1F3B57);

eng::Node* Rect(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color color) {
    return ShellUi::Image(parent, name, "", size, pos, color)->node();
}

}  // namespace

void GuardSushiScene::Build(eng::Engine& engine, eng::Scene& scene) {
    eng::Node* root = engine.CreateRoot(kRoot, scene);
    root->AddComponent<eng::Canvas>()->SetSortOrder(kSortOrder);
    auto* data = root->AddComponent<GSDataManager>();
    (void)data;

    eng::UiImage* bg = ShellUi::Image(root, "Background", "Sprites/Sushi/kitchen", {}, {0, 0});
    bg->preserveAspect = false;
    ShellUi::Stretch(bg->node());
    bg->node()->raycastTarget = true;  // taps on the kitchen do not reach the board below

    // The conveyor lane with its rolling stripes and the dead line at the bottom.
    const float laneHeight = GuardSushi::kLaneLength + 120;
    eng::Node* lane = Rect(root, "Lane", {176, laneHeight}, {0, (GuardSushi::kLaneTop + GuardSushi::kDeadLine) / 2},
                           eng::Color::Hex(0x4A3F55));
    lane->clipChildren = true;
    Rect(lane, "Rail", {150, laneHeight}, {0, 0}, eng::Color::Hex(0x6E6480));
    eng::Node* belt = ShellUi::Child(lane, "Belt", {150, laneHeight + 200}, {0, 0});
    for (int i = 0; i < static_cast<int>(laneHeight / 100) + 3; ++i)
        Rect(belt, "Stripe" + std::to_string(i), {150, 10}, {0, -laneHeight / 2 - 100 + 100.0f * static_cast<float>(i)},
             eng::Color{1, 1, 1, 0.18f});
    eng::Node* line = ShellUi::Image(root, "DeadLine", "Sprites/Sushi/dead_line", {260, 36}, {0, GuardSushi::kDeadLine + 18})->node();
    (void)line;

    auto* round = root->AddComponent<GuardSushi>();
    eng::Handle<GuardSushi> self(round);
    round->beltStripes = belt;

    // The mats, with a chef on each that shows once placed.
    eng::Node* spots = ShellUi::Child(root, "Spots", {720, 1280}, {0, 0});
    for (int i = 0; i < GuardSushi::kSpotCount; ++i) {
        const eng::Vec2 pos = GuardSushi::SpotPosition(i);
        eng::Button* mat = ShellUi::Button(spots, "Spot" + std::to_string(i), "Sprites/Sushi/chef_spot", {150, 150}, pos);
        eng::UiImage* chef = ShellUi::Image(mat->node(), "Chef", i < GuardSushi::kSpotCount / 2 ? "Sprites/Sushi/chef_l" : "Sprites/Sushi/chef_r",
                                            {150, 170}, {0, -14});
        chef->preserveAspect = true;
        chef->node()->SetActive(false);
        auto& spot = round->spots_[static_cast<size_t>(i)];
        spot.node = mat->node();
        spot.chef = chef->node();
        mat->onClick.AddListener([self, i] {
            if (GuardSushi* r = self.Get()) r->OnSpotTap(i);
        });
    }

    // Pooled sushi and chopsticks.
    eng::Node* field = ShellUi::Child(root, "Field", {720, 1280}, {0, 0});
    for (int i = 0; i < GuardSushi::kMaxSushi; ++i) {
        eng::Node* s = ShellUi::Child(field, "Sushi" + std::to_string(i), {120, 120}, {0, GuardSushi::kLaneTop});
        ShellUi::Image(s, "Plate", "Sprites/Sushi/plate", {124, 64}, {0, 26});
        eng::UiImage* icon = ShellUi::Image(s, "Icon", "", {128, 128}, {0, -6});
        icon->preserveAspect = true;
        Rect(s, "HpBg", {96, 14}, {0, -62}, eng::Color::Hex(0x2D2238));
        eng::Node* fill = Rect(s, "HpFill", {90, 8}, {-45, -62}, eng::Color::Hex(0xFF5A5A));
        fill->pivot = {0, 0.5f};
        auto& sushi = round->sushi_[static_cast<size_t>(i)];
        sushi.node = s;
        sushi.icon = icon;
        sushi.hpFill = fill;
        s->opacity = 0;  // pooled: shown by its opacity
    }
    for (int i = 0; i < GuardSushi::kMaxSticks; ++i) {
        eng::UiImage* img = ShellUi::Image(field, "Stick" + std::to_string(i), "", {76, 22}, {0, 0});
        auto& stick = round->sticks_[static_cast<size_t>(i)];
        stick.node = img->node();
        stick.image = img;
        img->node()->opacity = 0;
    }
    eng::Button* boost = ShellUi::Button(field, "Boost", "Sprites/Sushi/boost", {96, 96}, {0, 0});
    boost->node()->SetActive(false);
    boost->onClick.AddListener([self] {
        if (GuardSushi* r = self.Get()) r->OnBoostTap();
    });
    round->boostNode = boost->node();

    // The clock, the counters, the hint and the buttons.
    eng::Node* hud = ShellUi::Child(root, "Hud", {720, 1280}, {0, 0});
    ShellUi::Image(hud, "TopPlate", "Sprites/UI/banner_bg", {640, 120}, {0, -560});
    ShellUi::Image(hud, "Clock", "Sprites/UI/hourglass", {56, 56}, {-40, -575});
    eng::Node* timerNode = ShellUi::Child(hud, "Timer", {120, 70}, {30, -575});
    auto* timer = ShellUi::BoldText(timerNode, 48, kDark);
    timer->SetText("30");
    eng::Text* kills = ShellUi::Label(hud, "Kills", "", {200, 50}, {-150, -535}, 26, eng::TextAlign::Center, kDark);
    eng::Text* slips = ShellUi::Label(hud, "Slips", "", {220, 50}, {200, -535}, 26, eng::TextAlign::Center,
                                      eng::Color::Hex(0xB03A2E));
    eng::Node* hintBg = ShellUi::Image(hud, "HintBg", "Sprites/UI/tip_bg", {560, 80}, {0, 520})->node();
    eng::Text* hint = ShellUi::Label(hintBg, "Hint", "Tap a mat to place a chef", {520, 70}, {0, 0}, 28);
    eng::Button* start = ShellUi::Button(hud, "StartBtn", "Sprites/UI/button_green", {280, 100}, {0, 420}, "Start", 40);
    start->onClick.AddListener([self] {
        if (GuardSushi* r = self.Get()) r->OnStartTap();
    });
    eng::Node* countNode = ShellUi::Child(hud, "Countdown", {300, 240}, {0, -40});
    auto* count = ShellUi::BoldText(countNode, 200, eng::Color::Hex(0xFFC93A));
    count->SetText("3");
    eng::Button* back = ShellUi::Button(hud, "BackBtn", "Sprites/UI/arrow_left", {84, 84}, {-300, -575});
    back->onClick.AddListener([self] {
        if (GuardSushi* r = self.Get()) r->OnBackTap();
    });

    // Leave the round?
    eng::Node* prompt = ShellUi::Child(root, "LeavePrompt", {0, 0});
    ShellUi::Stretch(prompt);
    prompt->raycastTarget = true;
    ShellUi::Mask(prompt, 0.7f);
    eng::Node* panel = ShellUi::Image(prompt, "Panel", "Sprites/UI/panel", {560, 560}, {0, 0})->node();
    ShellUi::Label(panel, "Title", "Leave the kitchen?", {480, 70}, {0, -200}, 40, eng::TextAlign::Center, kDark)->style.bold = true;
    ShellUi::Label(panel, "Content", "If you leave now, this game pays nothing.", {480, 100}, {0, -100}, 28,
                   eng::TextAlign::Center, kDark);
    eng::Button* stay = ShellUi::Button(panel, "StayBtn", "Sprites/UI/button_green", {380, 90}, {0, 20}, "Keep playing", 32);
    eng::Button* restart = ShellUi::Button(panel, "RestartBtn", "Sprites/UI/button_blue", {380, 90}, {0, 125}, "Start again", 32);
    eng::Button* leave = ShellUi::Button(panel, "LeaveBtn", "Sprites/UI/button_red", {380, 90}, {0, 230}, "Leave", 32);
    stay->onClick.AddListener([self] {
        if (GuardSushi* r = self.Get()) r->OnStay();
    });
    restart->onClick.AddListener([self] {
        if (GuardSushi* r = self.Get()) r->OnRestart();
    });
    leave->onClick.AddListener([self] {
        if (GuardSushi* r = self.Get()) r->OnLeave();
    });
    prompt->SetActive(false);

    round->timerText = timer;
    round->killText = kills;
    round->slipText = slips;
    round->countdownText = count;
    round->hintText = hint;
    round->startBtn = start->node();
    round->leavePrompt = prompt;
}
