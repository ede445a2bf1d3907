#include "game/shell/ShellUi.h"

#include <algorithm>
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

eng::Vec2 TextRoom(eng::Vec2 picture) {
    const float end = std::min(picture.x * 0.07f, picture.y * 0.35f) + 4;
    return {std::max(picture.x - 2 * end, 0.f), picture.y};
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
