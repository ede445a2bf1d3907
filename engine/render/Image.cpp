#include "engine/render/Image.h"

#include <algorithm>
#include <atomic>

namespace eng {

bool Image::Opaque() const {
    const size_t n = size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4;
    if (opaqueFor_ == rgba.data() && opaqueSize_ == n && opaqueVersion_ == version && opaqueFor_ != nullptr)
        return opaque_;
    bool all = n > 0 && rgba.size() >= n;
    for (size_t i = 3; all && i < n; i += 4) all = rgba[i] == 255;
    opaqueFor_ = rgba.data(), opaqueSize_ = n, opaqueVersion_ = version, opaque_ = all;
    return all;
}

uint64_t NextImageId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace eng
