#include "game/board/TopBar.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace TopBar {

eng::Text* Label(eng::Node* node, float size, eng::TextAlign align) {
    // Deep blue: reads on the cream top bar.
    return ShellUi::BoldText(node, size, eng::Color::Hex(0x1F3B57), align, /*wrap=*/false);
}

}  // namespace TopBar
