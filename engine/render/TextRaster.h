#pragma once
// Text to pictures. Lines are shaped from UTF-8 with font fallback across the installed fonts so that
// Latin, Cyrillic, Vietnamese, Thai, Chinese, Japanese and Korean all draw. The result is a white
// picture whose alpha is the coverage; the draw command's colour tints it.
#include <memory>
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
};

struct TextImage {
    std::shared_ptr<Image> image;  // null for empty text
    float width = 0;               // laid-out size in pixels
    float height = 0;
};

// Lays out and rasterises. maxWidth <= 0 means no wrapping limit.
TextImage RasterizeText(std::string_view utf8, const TextStyle& style, float maxWidth);
// Size the text would take, without drawing it.
Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth);

}  // namespace eng
