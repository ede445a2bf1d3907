#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
// Puts the child's rect top-left corner at (x, y) in the parent's rect (top-left anchored).
void Place(Node* c, float x, float y) {
    c->anchorMin = c->anchorMax = {0, 0};
    const Vec2 s = c->sizeDelta;
    c->anchoredPosition = {x + s.x * c->pivot.x, y + s.y * c->pivot.y};
}

void FitHeight(Node* n, float contentHeight) {
    // Keep the top edge where it is.
    const float h = n->size().y;
    if (std::fabs(h - contentHeight) < 1e-4f) return;
    n->SetSize({n->size().x, contentHeight});
    n->anchoredPosition.y += (contentHeight - h) * n->pivot.y * (n->anchorMin.y == n->anchorMax.y ? 1.0f : 0.0f);
}
}  // namespace

void VerticalLayoutGroup::Rebuild() {
    Node* n = node();
    const Vec2 size = n->size();
    const float inner = size.x - padding.left - padding.right;
    float y = padding.top;
    bool first = true;
    for (auto& up : n->children()) {
        Node* c = up.get();
        if (!c->activeSelf() || c->destroyed()) continue;
        if (!first) y += spacing;
        first = false;
        const Vec2 cs = c->size();
        c->anchorMin = c->anchorMax = {0, 0};
        c->sizeDelta = {controlChildWidth ? inner : cs.x, cs.y};
        float x = padding.left;
        if (!controlChildWidth && childAlignment == HAlign::Center) x += (inner - cs.x) * 0.5f;
        if (!controlChildWidth && childAlignment == HAlign::Right) x += inner - cs.x;
        Place(c, x, y);
        y += cs.y;
    }
    if (fitHeight) FitHeight(n, y + padding.bottom);
}

int GridLayoutGroup::ColumnCount() const {
    if (columns > 0) return columns;
    const float inner = node()->size().x - padding.left - padding.right;
    const int n = static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x)));
    return std::max(1, n);
}

void GridLayoutGroup::Rebuild() {
    Node* n = node();
    const int cols = ColumnCount();
    const float inner = n->size().x - padding.left - padding.right;
    int count = 0;
    for (auto& up : n->children()) count += up->activeSelf() && !up->destroyed() ? 1 : 0;
    const int usedCols = std::min(cols, std::max(count, 1));
    const float rowWidth = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float x0 = padding.left;
    if (childAlignment == HAlign::Center) x0 += (inner - rowWidth) * 0.5f;
    if (childAlignment == HAlign::Right) x0 += inner - rowWidth;
    int i = 0;
    for (auto& up : n->children()) {
        Node* c = up.get();
        if (!c->activeSelf() || c->destroyed()) continue;
        const int col = i % cols, row = i / cols;
        c->sizeDelta = cellSize;
        Place(c, x0 + col * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y));
        ++i;
    }
    const int rows = (count + cols - 1) / cols;
    if (fitHeight) FitHeight(n, padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
}

}  // namespace eng
