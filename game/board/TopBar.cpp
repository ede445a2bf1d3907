#include "game/board/TopBar.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace TopBar {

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
