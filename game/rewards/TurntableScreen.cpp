#include "game/rewards/TurntableScreen.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"

namespace {

const eng::Color kInk = eng::Color::Hex(0x1F3B57);

// One sector's picture and label, its bottom towards the wheel's centre, each inside the sector.
void Item(eng::Node* wheel, int i, const char* icon, const std::string& iconName, const std::string& textName) {
    const ShellUi::WheelSector at = ShellUi::SectorLayout(6, TurntableScreen::kRimRadius, TurntableScreen::kHubRadius);
    const float deg = -(60.0f * static_cast<float>(i) + 30.0f);  // clockwise from the top
    const float rad = deg * std::numbers::pi_v<float> / 180.0f;
    eng::Node* item = ShellUi::Child(wheel, "Item" + std::to_string(i), {at.labelSize.x, at.iconRadius - at.labelRadius},
                                     {at.iconRadius * std::sin(rad), -at.iconRadius * std::cos(rad)});
    item->rotation = deg;
    item->blocksInput = false;
    eng::UiImage* img = ShellUi::Image(item, iconName, icon, {at.iconSize, at.iconSize}, {0, 0});
    img->preserveAspect = true;
    eng::Text* t = ShellUi::Label(item, textName, "", at.labelSize, {0, at.iconRadius - at.labelRadius}, 21);
    t->style.bold = true;
    t->color = kInk;
}

eng::Node* ResultPanel(eng::Node* panel, const char* name, const char* icon, const std::string& iconName,
                       const std::string& textName) {
    eng::Node* p = ShellUi::Image(panel, name, "Sprites/UI/panel", {480, 400}, {0, -110})->node();
    p->raycastTarget = true;
    eng::Text* title = ShellUi::Label(p, "Title", "Congratulations!", {420, 60}, {0, -140}, 36);
    title->style.bold = true;
    title->color = kInk;
    eng::Node* light = ShellUi::Image(p, "Light", "Sprites/UI/star", {240, 240}, {0, -10},
                                      eng::Color{1, 0.9f, 0.5f, 0.35f})->node();
    light->blocksInput = false;
    light->AddComponent<ObjectRotate>()->speed = 30;
    ShellUi::Image(p, iconName, icon, {150, 150}, {0, -10})->preserveAspect = true;
    eng::Text* t = ShellUi::Label(p, textName, "", {420, 60}, {0, 120}, 32);
    t->style.bold = true;
    t->color = kInk;
    p->SetActive(false);
    return p;
}

}  // namespace

void TurntableScreen::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {680, 1060}, {0, 10})->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();

    eng::Text* title = ShellUi::Label(panel, "Title", "Lucky Draw", {520, 70}, {0, -462}, 48);
    title->style.bold = true;
    title->color = kInk;
    // The balance sits in the corner left of the wheel's pointer, clear of it for the longest amounts.
    ShellUi::Image(panel, "BalanceIcon", "Sprites/UI/coin_small", {44, 44}, {-244, -396});
    eng::Text* balance = ShellUi::Label(panel, "Balance", "", {170, 50}, {-132, -396}, 32, eng::TextAlign::Left);
    balance->style.bold = true;
    balance->color = kInk;
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
    close->node()->anchorMin = close->node()->anchorMax = {1, 0};
    close->node()->anchoredPosition = {-26, 26};

    eng::Node* wheel = ShellUi::Image(panel, "Wheel", "Sprites/UI/lucky_wheel", {560, 560}, {0, -80})->node();
    Item(wheel, 0, "Sprites/Buff/buff_fast_box", "Icon", "Text");
    Item(wheel, 1, "Sprites/UI/coin", "Icon", "Text");
    Item(wheel, 2, "", "turntable_item2_img", "turntable_item2_text");
    Item(wheel, 3, "Sprites/Buff/buff_double_income", "Icon", "Text");
    Item(wheel, 4, "Sprites/UI/coin", "Icon", "Text");
    Item(wheel, 5, "", "turntable_item5_img", "turntable_item5_text");
    ShellUi::Image(panel, "Pointer", "Sprites/UI/wheel_pointer", {80, 100}, {0, -80 - 280 - 4});

    eng::Button* free = ShellUi::Button(panel, "FreeBtn", "Sprites/UI/button_green", {300, 100}, {0, 300}, "Free", 40);
    eng::Text* countdown = ShellUi::Label(free->node(), "Countdown", "", {300, 44}, {0, 80}, 30);
    countdown->style.bold = true;
    countdown->color = kInk;
    eng::Button* three = ShellUi::Button(panel, "Spin3Btn", "Sprites/UI/button_yellow", {300, 100}, {0, 300}, "3 Spins", 40);
    eng::Text* count = ShellUi::Label(three->node(), "Count", "", {300, 44}, {0, 80}, 30);
    count->style.bold = true;
    count->color = kInk;

    ResultPanel(panel, "CrazyPanel", "Sprites/Buff/buff_fast_box", "Icon", "Text");
    ResultPanel(panel, "CoinPanel", "Sprites/UI/coin", "Icon", "Text");
    ResultPanel(panel, "HousePanel", "", "turntable_reward_build", "turntable_reward_build_level_text");
    ResultPanel(panel, "DoublePanel", "Sprites/Buff/buff_double_income", "Icon", "Text");
    root.SetActive(false);
}

eng::Node* TurntableScreen::BuildEntry(eng::Node* canvas) {
    // In the row of buttons under the top bar, at its left end; the goal buttons fill it from the right. Its
    // name's plate, wider than the button, ends left of the city buttons (they start at 198).
    eng::Button* b = ShellUi::Button(canvas, kEntry, "Sprites/UI/turntable", {80, 80}, {});
    eng::Node* n = b->node();
    n->anchorMin = n->anchorMax = {0, 0};
    n->anchoredPosition = {136, 214};
    // Two lines fit for the longer names ("Sorteo de la suerte"), and the plate ends above the tanks' lids.
    eng::Node* plate = ShellUi::Image(n, "Plate", "Sprites/UI/tip_bg", {120, 32}, {0, 35})->node();
    plate->blocksInput = false;
    eng::Text* t = ShellUi::Label(plate, "Text", "Lucky Draw", {114, 31}, {}, 17);
    t->style.bold = true;
    t->style.lineSpacing = 0.9f;
    return n;
}
