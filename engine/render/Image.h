#pragma once
// CPU-side picture: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
// Sprites and rasterised text are Images; renderers upload or blit them and may cache by `id`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    uint64_t id = 0;            // unique per Image object, for renderer caches (see NextImageId)
    uint32_t version = 0;       // bump when pixels change so caches re-upload

    // Whether every pixel is fully opaque. Worked out on the first ask and again once `version`, the size
    // or the buffer changed; renderers use it to skip what an opaque picture hides.
    bool Opaque() const;
    // The smallest box of pixels holding every pixel that is not fully clear, as x0, y0, x1, y1 (half open;
    // all zero when the picture is clear). Worked out with Opaque(); renderers use it to redraw only where a
    // picture with clear margins draws.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Box Ink() const;

private:
    void Scan() const;
    mutable const uint8_t* scannedFor_ = nullptr;
    mutable size_t scannedSize_ = 0;
    mutable uint32_t scannedVersion_ = 0;
    mutable bool opaque_ = false;
    mutable Box ink_;
};

uint64_t NextImageId();

// The pixels of a sprite that are made after the sprite (a picture rasterised on its first draw).
class SpritePixelSource {
public:
    virtual ~SpritePixelSource() = default;
    // The pixels once they are ready, else null (the first ask may start making them). Frame thread only.
    virtual const Image* Ready() = 0;
};

// A named picture (or a region of one) that UI images draw.
struct Sprite {
    std::string name;                 // resource path it came from, e.g. "Sprites/Buildings/10001"
    std::shared_ptr<const Image> image;
    Rect region;                      // pixel region inside image (whole image by default)
    std::shared_ptr<SpritePixelSource> source;  // set instead of image when the pixels come on first draw
    // Pixels per layout unit: an SVG rasterised at the scale the window draws it has fewer pixels than
    // the 720 x 1280 layout gives it room for.
    float pixelsPerUnit = 1;
    float Width() const { return region.w; }
    float Height() const { return region.h; }
    // What to draw: the pixels, or null while they are not ready (never half a picture).
    const Image* Pixels() const { return image ? image.get() : source ? source->Ready() : nullptr; }
    // Whether the sprite has or will have pixels (a sprite with none draws its colour box).
    bool HasPicture() const { return image || source; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
