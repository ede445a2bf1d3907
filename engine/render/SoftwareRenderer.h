#pragma once
// Draws a DrawList into an RGBA8 Image on the CPU: rectangles and pictures with bilinear scaling, tint,
// straight-alpha "over" blending, rotation around the pivot, fills, the grey look and clip rects. The output
// depends only on the list, so screenshots compare bit for bit. Rendering into the same target again does not
// allocate.
//
// Blending is integer arithmetic (16 fractional bits, 8-bit bilinear weights). Unrotated commands take a fast
// path that steps through the source with per-column and per-row tables; opaque rectangles are plain fills and
// fully transparent source pixels cost a load and a test.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace eng {

// Half-open pixel box [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const PixelRect&) const = default;
    PixelRect Intersect(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const;  // an empty side is ignored
};

// Where a frame goes: 8-bit pixels with the alpha in the fourth byte, either RGBA or BGRA order (the latter is
// what desktop window surfaces use, so the window draws straight into its surface).
struct RenderTarget {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;  // bytes per row
    bool bgra = false;
    static RenderTarget Of(Image& img);
};

class SoftwareRenderer {
public:
    // Resizes `target` to the list's size (keeps the target's size when the list has none), clears it with
    // the list's clear colour and draws every command in order.
    void Render(const DrawList& list, Image& target);
    // Draws one command over what the target already holds.
    static void Draw(const DrawCmd& cmd, Image& target);
    static void Clear(Image& target, Color color);

    // The same, on any target and limited to `limit`: pixels outside it are left alone and pixels inside come
    // out exactly as a full draw would make them, so a window can redraw only what changed.
    static void Draw(const DrawCmd& cmd, const RenderTarget& target, const PixelRect& limit);
    static void Clear(const RenderTarget& target, Color color, const PixelRect& limit);
    // The pixels `cmd` may touch on a width x height target (empty when it draws nothing).
    static PixelRect Bounds(const DrawCmd& cmd, int width, int height);
    // The pixels `cmd` paints fully opaque, whatever lies under them: its box when it is an unturned, untinted
    // rectangle or picture with no see-through pixel and no partial fill, else empty. Nothing drawn before it
    // shows inside this box.
    static PixelRect OpaqueBox(const DrawCmd& cmd, int width, int height);
    // Clears `region` of a target that holds an earlier frame and draws the list into it, clipped to it.
    // Starts at the last command that paints the whole region opaque (what it hides is not drawn).
    static void RenderRegion(const DrawList& list, const RenderTarget& target, const PixelRect& region);
};

// Remembers the last frame drawn into a target that keeps its pixels (a window surface) and works out which
// pixels the next one changes: the bounds of the commands that differ, old and new, left out where a later
// opaque command that did not change hides them (a board moving under a full-screen page changes nothing).
// Commands compare by value, pictures by id and version (a picture without an id always counts as changed).
// The changed pixels come as a few boxes, so two small changes far apart do not redraw all between them.
// Steady frames do not allocate.
class FrameDiff {
public:
    static constexpr size_t kMaxBoxes = 8;
    FrameDiff();
    // What differs between the last list given and this one, as the union of Boxes() (empty when nothing
    // does; the whole target on the first call, after Reset, or when the size or clear colour changed).
    // Remembers this list.
    PixelRect Update(const DrawList& list, int width, int height);
    // The changed pixels of the last Update as at most kMaxBoxes boxes inside the target (they may overlap).
    const std::vector<PixelRect>& Boxes() const { return boxes_; }
    void Reset() { valid_ = false; }

private:
    struct Entry {
        DrawCmd cmd;
        uint64_t imageId = 0;
        uint32_t imageVersion = 0;
        PixelRect bounds;
        PixelRect opaque;  // what it paints fully opaque (see SoftwareRenderer::OpaqueBox)
    };
    static bool Same(const Entry& e, const DrawCmd& c);
    // Whether a command of this frame from index `from` on paints all of `box` opaque.
    bool Hidden(const PixelRect& box, size_t from) const;
    void Add(const PixelRect& box);
    std::vector<Entry> last_, next_;
    std::vector<PixelRect> boxes_;
    Color clear_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace eng
