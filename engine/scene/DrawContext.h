#pragma once
// What a graphic component gets when the draw list is built: where its node is on screen and the
// inherited opacity and clipping. Push() adds a command for a rect in the node's local frame.
#include "engine/render/DrawList.h"
#include "engine/scene/Affine.h"

namespace eng {

class Node;

struct DrawContext {
    DrawList* list = nullptr;
    Node* node = nullptr;
    Affine toScreen;  // node local frame -> screen pixels
    Rect rect;        // node rect in its local frame
    float alpha = 1;  // group opacity down to this node
    bool clip = false;
    Rect clipRect;

    DrawCmd& Push(const Rect& localRect) {
        DrawCmd& c = list->cmds.emplace_back();
        const Vec2 p = toScreen.Apply({0, 0});
        const Vec2 s = toScreen.ScaleXY();
        c.rect = {p.x + localRect.x * s.x, p.y + localRect.y * s.y, localRect.w * s.x, localRect.h * s.y};
        c.pivot = p;
        c.rotationDeg = toScreen.b == 0 && toScreen.a >= 0 ? 0.0f : toScreen.RotationDeg();
        c.clip = clip;
        c.clipRect = clipRect;
        c.node = node;
        return c;
    }
};

}  // namespace eng
