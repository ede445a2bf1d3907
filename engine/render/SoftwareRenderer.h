#pragma once
// Draws a DrawList into an RGBA8 Image on the CPU: rectangles and pictures with bilinear scaling, tint,
// straight-alpha "over" blending, rotation around the pivot, fills, the grey look and clip rects. The output
// depends only on the list, so screenshots compare bit for bit. Rendering into the same target again does not
// allocate.
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace eng {

class SoftwareRenderer {
public:
    // Resizes `target` to the list's size (keeps the target's size when the list has none), clears it with
    // the list's clear colour and draws every command in order.
    void Render(const DrawList& list, Image& target);
    // Draws one command over what the target already holds.
    static void Draw(const DrawCmd& cmd, Image& target);
    static void Clear(Image& target, Color color);
};

}  // namespace eng
