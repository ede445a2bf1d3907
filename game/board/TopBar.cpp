#include "game/board/TopBar.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace TopBar {

eng::Node* Child(eng::Node* parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = n->anchorMax = anchor;
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    return n;
}

eng::Text* Label(eng::Node* node, float size, eng::TextAlign align) {
    auto* t = node->AddComponent<eng::Text>();
    t->style.size = size;
    t->style.bold = true;
    t->style.align = align;
    t->style.wrap = false;
    t->color = eng::Color::Hex(0x1F3B57);  // deep blue: reads on the cream top bar
    return t;
}

}  // namespace TopBar
