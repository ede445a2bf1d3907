#include "engine/render/Image.h"

#include <atomic>

namespace eng {

uint64_t NextImageId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace eng
