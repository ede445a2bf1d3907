#pragma once
// Layout groups: they place their active children before each draw (and on Rebuild). Children get
// top-left anchors; fitHeight makes the group's own height follow its content (scroll content).
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class HAlign : uint8_t { Left, Center, Right };

class VerticalLayoutGroup : public Component {
public:
    VerticalLayoutGroup() { wantsLayout_ = true; }
    Padding padding;
    float spacing = 0;
    HAlign childAlignment = HAlign::Left;
    bool controlChildWidth = false;  // stretch children to the inner width
    bool fitHeight = false;
    void OnLayout() override { Rebuild(); }
    void Rebuild();
};

class GridLayoutGroup : public Component {
public:
    GridLayoutGroup() { wantsLayout_ = true; }
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;  // 0: as many as fit the width
    HAlign childAlignment = HAlign::Left;
    bool fitHeight = false;
    void OnLayout() override { Rebuild(); }
    void Rebuild();
    int ColumnCount() const;
};

}  // namespace eng
