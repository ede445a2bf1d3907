#pragma once
// What the scene hands to a renderer each frame: a flat list of commands in screen pixels, in painter's
// order (first drawn first). The scene rebuilds it every frame into the same vector, so a steady frame
// does not allocate. Pointers inside a command stay valid until the next frame's build.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace eng {

class Node;

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct DrawCmd {
    enum class Kind : uint8_t { Rect, Image } kind = Kind::Rect;
    Rect rect;                 // destination in screen pixels, before rotation
    float rotationDeg = 0;     // clockwise, around `pivot`
    Vec2 pivot;                // in screen pixels
    Color color;               // tint multiplied into the picture; alpha already includes group opacity
    const Image* image = nullptr;  // Kind::Image: the picture (a sprite's atlas or rasterised text)
    Rect src;                  // Kind::Image: source region in image pixels
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;   // 0..1, for fill != None
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
    bool grey = false;         // draw desaturated (the disabled look)
    bool clip = false;         // when true, only pixels inside clipRect are drawn
    Rect clipRect;
    const Node* node = nullptr;  // the node whose component pushed it (for inspection; never drawn)
};

struct DrawList {
    std::vector<DrawCmd> cmds;
    Color clearColor = Color::Black();
    int width = 0;   // target size in pixels
    int height = 0;
    // Pictures that would be drawn but are not ready yet (rasterised on the worker): the frame is not
    // the whole screen while this is above 0.
    int waitingPictures = 0;
    void Clear() {
        cmds.clear();
        waitingPictures = 0;
    }
};

}  // namespace eng
