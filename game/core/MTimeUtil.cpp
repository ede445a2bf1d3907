#include "game/core/MTimeUtil.h"

#include <algorithm>

#include "game/core/StringFormat.h"

std::string MTimeUtil::FormatTwoWithUnit(int64_t s) {
    s = std::max<int64_t>(s, 0);
    if (s >= 3600) return StringFormat("{0}h {1}m", s / 3600, s % 3600 / 60);
    return StringFormat("{0}m {1}s", s / 60, s % 60);
}

std::string MTimeUtil::FormatTwoWithoutUnit(int64_t s) {
    s = std::max<int64_t>(s, 0);
    if (s < 3600) return StringFormat("{0}:{1:00}", s / 60, s % 60);
    return StringFormat("{0}:{1:00}:{2:00}", s / 3600, s % 3600 / 60, s % 60);
}

std::string MTimeUtil::FormatTime(int64_t s) {
    s = std::max<int64_t>(s, 0);
    return StringFormat("{0:00}:{1:00}:{2:00}", s / 3600, s % 3600 / 60, s % 60);
}
