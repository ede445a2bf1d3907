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
};

uint64_t NextImageId();

// A named picture (or a region of one) that UI images draw.
struct Sprite {
    std::string name;                 // resource path it came from, e.g. "Sprites/Buildings/10001"
    std::shared_ptr<const Image> image;
    Rect region;                      // pixel region inside image (whole image by default)
    float Width() const { return region.w; }
    float Height() const { return region.h; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
