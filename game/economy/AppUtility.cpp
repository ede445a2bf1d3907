#include "game/economy/AppUtility.h"

#include <limits>

#include "game/core/NumberUtils.h"

int64_t AppUtility::Plus(int64_t a, int64_t b) { return SaturatingAdd(a, b); }

int64_t AppUtility::Minus(int64_t a, int64_t b) {
    if (b == std::numeric_limits<int64_t>::min()) {
        // -b does not exist; a - min is a + max + 1.
        return a >= 0 ? std::numeric_limits<int64_t>::max() : SaturatingAdd(SaturatingAdd(a, std::numeric_limits<int64_t>::max()), 1);
    }
    return SaturatingAdd(a, -b);
}
