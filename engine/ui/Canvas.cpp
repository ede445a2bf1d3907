#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace eng {

float Canvas::ScaleFor(Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float sw = screen.x / referenceResolution.x, sh = screen.y / referenceResolution.y;
    switch (scaleMode) {
        case ScaleMode::Expand: return std::min(sw, sh);
        case ScaleMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            return std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
        }
        case ScaleMode::ConstantPixelSize: return 1;
    }
    return 1;
}

void SafeArea::OnLayout() {
    Engine& e = engine();
    const Vec2 s = e.screenSize();
    if (s.x <= 0 || s.y <= 0) return;
    const Rect a = e.safeArea();
    Node* n = node();
    n->anchorMin = {a.x / s.x, a.y / s.y};
    n->anchorMax = {(a.x + a.w) / s.x, (a.y + a.h) / s.y};
    n->sizeDelta = {0, 0};
    n->anchoredPosition = {0, 0};
}

}  // namespace eng
