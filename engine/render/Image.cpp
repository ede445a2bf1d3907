#include "engine/render/Image.h"

#include <algorithm>
#include <atomic>

namespace eng {

void Image::Scan() const {
    const size_t n = size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4;
    if (scannedFor_ == rgba.data() && scannedSize_ == n && scannedVersion_ == version && scannedFor_ != nullptr) return;
    scannedFor_ = rgba.data(), scannedSize_ = n, scannedVersion_ = version;
    opaque_ = false;
    ink_ = {};
    if (n == 0 || rgba.size() < n) return;
    bool all = true;
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t a = row[size_t(x) * 4 + 3];
            if (a != 255) all = false;
            if (a != 0) x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = y + 1;
        }
    }
    opaque_ = all;
    if (x1 > x0) ink_ = {x0, y0, x1, y1};
}

bool Image::Opaque() const {
    Scan();
    return opaque_;
}

Image::Box Image::Ink() const {
    Scan();
    return ink_;
}

uint64_t NextImageId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace eng
