#pragma once
// Builders for the widgets on the main scene's top bar (the board's level bar, the economy's coins and
// income): a child placed by anchor (the shell's ShellUi::Anchored), and the bar's bold deep-blue label.
#include "engine/base/Math.h"
#include "engine/render/TextRaster.h"
#include "game/shell/ShellUi.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

namespace TopBar {

// A child of `size` whose anchor point (both corners) is `anchor`, offset by `pos`.
inline constexpr auto Child = &ShellUi::Anchored;
// The bar's label on `node`, one line.
eng::Text* Label(eng::Node* node, float size, eng::TextAlign align);

}  // namespace TopBar
