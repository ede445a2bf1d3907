#pragma once
// The UI root: put it on a root node. The canvas spans the screen and lays its children out in
// reference units; the scaler picks how many screen pixels one unit is.
#include "engine/scene/Node.h"

namespace eng {

class Canvas : public CanvasScalerBase {
public:
    enum class ScaleMode { Expand, MatchWidthOrHeight, ConstantPixelSize };
    Vec2 referenceResolution{720, 1280};
    // Expand: the whole reference fits on screen (the smaller of the width and height ratios).
    // MatchWidthOrHeight: blend of the width ratio (match 0) and the height ratio (match 1).
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;

    float ScaleFor(Vec2 screenSize) const override;
};

// Keeps its node inside the display's safe area: make it a direct child of the canvas.
class SafeArea : public Component {
public:
    SafeArea() { wantsLayout_ = true; }
    void OnLayout() override;
};

}  // namespace eng
