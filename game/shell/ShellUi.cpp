#include "game/shell/ShellUi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/shell/DynLocaliztion.h"
#include "game/shell/ShellWidgets.h"

namespace ShellUi {

void Stretch(eng::Node* node) {
    node->anchorMin = {0, 0};
    node->anchorMax = {1, 1};
    node->sizeDelta = {0, 0};
    node->anchoredPosition = {0, 0};
}

eng::Node* Child(eng::Node* parent, std::string_view name, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* n = parent->CreateChild(std::string(name));
    n->sizeDelta = size;
    n->anchoredPosition = pos;
    return n;
}

eng::Node* Fill(eng::Node* parent, std::string_view name) {
    eng::Node* n = parent->CreateChild(std::string(name));
    Stretch(n);
    return n;
}

eng::Node* Anchored(eng::Node* parent, std::string_view name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::Node* n = parent->CreateChild(std::string(name));
    n->anchorMin = n->anchorMax = anchor;
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    return n;
}

eng::Node* ScrollList(eng::Node* parent, std::string_view name, eng::Vec2 size, eng::Vec2 pos, float spacing) {
    eng::Node* view = Child(parent, name, size, pos);
    view->raycastTarget = true;
    view->clipChildren = true;
    eng::Node* content = view->CreateChild("Content");
    content->anchorMin = {0, 0};
    content->anchorMax = {1, 0};
    content->pivot = {0.5f, 0};
    content->sizeDelta = {0, 0};
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = eng::HAlign::Center;
    layout->fitHeight = true;
    view->AddComponent<eng::ScrollView>()->content = content;
    return view;
}

eng::UiImage* Image(eng::Node* parent, std::string_view name, std::string_view sprite, eng::Vec2 size, eng::Vec2 pos,
                    eng::Color color) {
    eng::Node* n = Child(parent, name, size, pos);
    auto* img = n->AddComponent<eng::UiImage>();
    img->color = color;
    if (!sprite.empty()) img->SetSpritePath(sprite);
    return img;
}

eng::Node* Mask(eng::Node* parent, float alpha) {
    eng::UiImage* img = Image(parent, "Mask", {}, {0, 0}, {}, eng::Color{0, 0, 0, 1});
    eng::Node* n = img->node();
    Stretch(n);
    n->opacity = alpha;
    n->raycastTarget = true;
    auto* fade = n->AddComponent<MaskFadeIn>();
    fade->targetAlpha = alpha;
    return n;
}

eng::Text* Label(eng::Node* parent, std::string_view name, std::string_view english, eng::Vec2 size, eng::Vec2 pos,
                 float fontSize, eng::TextAlign align, eng::Color color) {
    eng::Node* n = Child(parent, name, size, pos);
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = fontSize;
    t->style.align = align;
    t->color = color;
    t->SetText(english);
    n->AddComponent<DynLocaliztion>();
    return t;
}

eng::Text* BoldText(eng::Node* node, float fontSize, eng::Color color, eng::TextAlign align, bool wrap) {
    auto* t = node->AddComponent<eng::Text>();
    t->style.size = fontSize;
    t->style.bold = true;
    t->style.align = align;
    t->style.wrap = wrap;
    t->color = color;
    return t;
}

eng::Vec2 TextRoom(eng::Vec2 picture) {
    const float end = std::min(picture.x * 0.07f, picture.y * 0.35f) + 4;
    return {std::max(picture.x - 2 * end, 0.f), picture.y};
}

WheelSector SectorLayout(int sectors, float rimRadius, float hubRadius) {
    constexpr float kGap = 6;         // between the rim, the picture, the name and the hub
    constexpr float kMaxLabel = 150;  // a half wheel has room to spare; a name need not use it all
    WheelSector s;
    // Half the sector's angle, less a little so text does not touch the sector's edge.
    const float half = std::numbers::pi_v<float> / static_cast<float>(std::max(sectors, 1)) * 0.92f;
    const float slope = half >= std::numbers::pi_v<float> / 2 ? 1e6f : std::tan(half);
    s.iconSize = std::min(76.f, rimRadius * 0.32f);
    s.iconRadius = rimRadius - kGap - s.iconSize / 2;
    // The picture's inner edge must be as wide as the sector there.
    while (s.iconSize > 24 && s.iconSize > 2 * (s.iconRadius - s.iconSize / 2) * slope) {
        s.iconSize -= 4;
        s.iconRadius = rimRadius - kGap - s.iconSize / 2;
    }
    const float outer = s.iconRadius - s.iconSize / 2 - kGap;
    const float inner = std::min(outer - 20, std::max(hubRadius + kGap, outer - 52));
    s.labelRadius = (outer + inner) / 2;
    s.labelSize = {std::clamp(2 * inner * slope, 0.f, kMaxLabel), outer - inner};
    return s;
}

eng::Button* Button(eng::Node* parent, std::string_view name, std::string_view sprite, eng::Vec2 size, eng::Vec2 pos,
                    std::string_view english, float fontSize) {
    eng::UiImage* img = Image(parent, name, sprite, size, pos);
    eng::Node* n = img->node();
    n->raycastTarget = true;
    auto* b = n->AddComponent<eng::Button>();
    b->greyWhenDisabled = true;
    n->AddComponent<ButtonScale>();
    if (!english.empty()) {
        eng::Text* t = Label(n, "Text", english, TextRoom(size), {}, fontSize);
        t->style.bold = true;
        t->node()->blocksInput = false;
    }
    return b;
}

}  // namespace ShellUi
