#pragma once
// UTF-8 text in its node's rect. The picture is rasterised at screen resolution and kept until the
// text, the style, the width or the screen scale changes, so steady frames do not allocate. A new text is
// drawn into the same picture (same id, next version), so a counter that changes every frame does not
// allocate either once its glyphs are cached.
#include <cstdint>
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
        if (t == text_) return;
        text_.assign(t.data(), t.size());
        ++changes_;
        if (watcher_) watcher_->Wake();
    }
    // Counts the changes of the text: a watcher compares this instead of the text every frame.
    uint64_t changes() const { return changes_; }
    // One component that sleeps until the text changes: it is woken at every change and when this
    // label goes. False when another one watches already. The watcher calls Unwatch when it goes first.
    bool Watch(Component* c) {
        if (watcher_ && watcher_ != c) return false;
        watcher_ = c;
        return true;
    }
    void Unwatch(const Component* c) {
        if (watcher_ == c) watcher_ = nullptr;
    }
    void OnDestroy() override {
        if (watcher_) watcher_->Wake();
        watcher_ = nullptr;
    }
    void OnDraw(DrawContext& ctx) override;
    // A label is fitted to its rect: drawn at style.size when it fits, else at the largest size down to
    // kBestFitFloor of it that does (wrapping at spaces, or between characters where the script has no
    // spaces), and only past that is a word cut (when wrapping) or the rect overflowed.
    static constexpr float kBestFitFloor = 0.5f;

    // The last laid-out picture (in screen pixels), for tests and for sizing.
    const TextImage& image() const { return cache_; }
    // Whether the last layout fits the rect with whole words, and the font size it used (in layout units).
    bool fits() const { return cache_.fits; }
    float shownSize() const { return cachedScale_ > 0 && cache_.size > 0 ? cache_.size / cachedScale_ : style.size; }
    int rasterCount() const { return rasterCount_; }

    // The text drawer of the whole process (the font rasteriser by default).
    static void SetRasterizer(Rasterizer r);
    // Every text draws itself again at its next draw (a font it needed has arrived since).
    static void FontsChanged();

private:
    uint64_t changes_ = 0;
    Component* watcher_ = nullptr;
    std::string text_;
    TextImage cache_;
    std::string cachedText_;
    TextStyle cachedStyle_;
    Vec2 cachedBox_{-1, -1};
    float cachedScale_ = 0;
    uint32_t cachedFonts_ = 0;
    bool cached_ = false;
    int rasterCount_ = 0;
};

}  // namespace eng
