#include "engine/ui/Text.h"

#include "engine/scene/DrawContext.h"
#include "engine/scene/Engine.h"

namespace eng {
namespace {
constexpr Text::Rasterizer kFontRasterizer = &RasterizeText;
Text::Rasterizer g_rasterizer = kFontRasterizer;
uint32_t g_fonts = 0;  // moves on with FontsChanged

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.align == b.align && a.wrap == b.wrap && a.bold == b.bold && a.lineSpacing == b.lineSpacing &&
           a.breakWords == b.breakWords;
}
}  // namespace

void Text::SetRasterizer(Rasterizer r) { g_rasterizer = r ? r : kFontRasterizer; }

void Text::FontsChanged() { ++g_fonts; }

void Text::OnDraw(DrawContext& ctx) {
    const float a = color.a * ctx.alpha;
    if (text_.empty() || a <= 0) return;
    // Rasterise at the canvas' pixel scale only: scale animations on the node stretch the cached
    // picture instead of laying the text out again every frame.
    const Node* root = ctx.node;
    while (root->parent()) root = root->parent();
    const float canvasScale = engine().RootToScreen(root).a;
    const float scale = canvasScale > 0 ? canvasScale : 1;
    const Vec2 box{ctx.rect.w * scale, ctx.rect.h * scale};
    if (!cached_ || cachedText_ != text_ || !SameStyle(cachedStyle_, style) || cachedBox_.x != box.x ||
        cachedBox_.y != box.y || cachedScale_ != scale || cachedFonts_ != g_fonts) {
        TextStyle px = style;
        px.size = style.size * scale;
        if (g_rasterizer == kFontRasterizer) {
            // Best fit: shrink to the box before wrapping past it or spilling out (into the same picture).
            RasterizeTextToFit(text_, px, box, px.size * kBestFitFloor, cache_);
        } else {
            cache_ = g_rasterizer(text_, px, style.wrap ? box.x : 0);
        }
        cachedText_ = text_;
        cachedStyle_ = style;
        cachedBox_ = box;
        cachedScale_ = scale;
        cachedFonts_ = g_fonts;
        cached_ = true;
        ++rasterCount_;
    }
    if (!cache_.image || cache_.image->width <= 0 || cache_.image->height <= 0) return;
    // Place the picture (screen pixels) inside the rect (local units).
    const float w = cache_.width / scale, h = cache_.height / scale;
    const Rect& r = ctx.rect;
    float x = r.x;
    if (style.align == TextAlign::Center) x = r.x + (r.w - w) * 0.5f;
    if (style.align == TextAlign::Right) x = r.x + r.w - w;
    float y = r.y;
    if (verticalAlign == VAlign::Middle) y = r.y + (r.h - h) * 0.5f;
    if (verticalAlign == VAlign::Bottom) y = r.y + r.h - h;
    DrawCmd& c = ctx.Push({x, y, w, h});
    c.kind = DrawCmd::Kind::Image;
    c.image = cache_.image.get();
    c.src = {0, 0, static_cast<float>(cache_.image->width), static_cast<float>(cache_.image->height)};
    c.color = {color.r, color.g, color.b, a};
    c.grey = grey;
}

}  // namespace eng
