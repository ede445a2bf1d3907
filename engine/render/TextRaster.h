#pragma once
// Text to pictures. Lines are shaped from UTF-8 with font fallback across the installed fonts so that
// Latin, Cyrillic, Vietnamese, Thai, Chinese, Japanese and Korean all draw. The result is a white
// picture whose alpha is the coverage; the draw command's colour tints it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace eng {

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextStyle {
    float size = 24;            // pixel size of the em
    TextAlign align = TextAlign::Left;
    bool wrap = true;           // wrap at maxWidth (on spaces; anywhere for scripts without spaces)
    bool bold = false;
    float lineSpacing = 1.0f;
    // A word wider than the line is cut where it overflows instead of running past the limit.
    bool breakWords = false;
};

struct TextImage {
    std::shared_ptr<Image> image;  // null for empty text
    float width = 0;               // laid-out size in pixels
    float height = 0;
    int lines = 0;
    float size = 0;                // the em it was drawn at (below the style's when shrunk to fit)
    bool fits = true;              // inside the box it was fitted to (always true without a box)
    // The text as laid out: its lines joined by '\n' (spaces at a break left out). Kept in the same
    // buffer from one layout to the next.
    std::string drawn;
};

// Lays out and rasterises. maxWidth <= 0 means no wrapping limit.
TextImage RasterizeText(std::string_view utf8, const TextStyle& style, float maxWidth);
// The same into `out`, reusing its Image when `out` is its only owner: the pixel buffer keeps its capacity
// (it grows only for a picture bigger than any before), the id stays and the version moves on. With nothing
// to draw an existing Image is kept at 0 x 0; a null one stays null. Once the text's glyphs and neighbouring
// pairs have been seen, plain text (digits, Latin, Cyrillic, CJK) draws without allocating.
void RasterizeText(std::string_view utf8, const TextStyle& style, float maxWidth, TextImage& out);
// Best fit: draws the text at the largest pixel size from style.size down to minSize at which it fits the
// box (box.x wide, box.y tall; a side <= 0 is not limited). With style.wrap it wraps at box.x, breaking only
// where the script allows; should no size fit with whole words, a wrapping text is cut inside its words at
// minSize. `fits` says whether the result is inside the box. A line counts as style.size tall (the em), so a
// one-line label fits a box as tall as its font size.
void RasterizeTextToFit(std::string_view utf8, const TextStyle& style, Vec2 box, float minSize, TextImage& out);
// Size the text would take, without drawing it.
Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth);

}  // namespace eng
