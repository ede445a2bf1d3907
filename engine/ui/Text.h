#pragma once
// UTF-8 text in its node's rect. The picture is rasterised at screen resolution and kept until the
// text, the style, the width or the screen scale changes, so steady frames do not allocate. A new text is
// drawn into the same picture (same id, next version), so a counter that changes every frame does not
// allocate either once its glyphs are cached.
#include <string>
#include <string_view>

#include "engine/render/TextRaster.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
public:
    enum class VAlign : uint8_t { Top, Middle, Bottom };
    using Rasterizer = TextImage (*)(std::string_view, const TextStyle&, float);

    TextStyle style;
    VAlign verticalAlign = VAlign::Middle;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t) {
        if (t != text_) text_.assign(t.data(), t.size());
    }
    void OnDraw(DrawContext& ctx) override;
    // The last laid-out picture (in screen pixels), for tests and for sizing.
    const TextImage& image() const { return cache_; }
    int rasterCount() const { return rasterCount_; }

    // The text drawer of the whole process (the font rasteriser by default).
    static void SetRasterizer(Rasterizer r);

private:
    std::string text_;
    TextImage cache_;
    std::string cachedText_;
    TextStyle cachedStyle_;
    float cachedWidth_ = -1;
    float cachedScale_ = 0;
    bool cached_ = false;
    int rasterCount_ = 0;
};

}  // namespace eng
