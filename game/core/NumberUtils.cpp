#include "game/core/NumberUtils.h"

#include <cmath>
#include <limits>

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// 2^63: the first value past INT64_MAX, exact in both float and double.
constexpr double kTwo63 = 9223372036854775808.0;
}  // namespace

int64_t SaturatingFloatToInt64(float value) { return SaturatingDoubleToInt64(static_cast<double>(value)); }

int64_t SaturatingDoubleToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo63) return kMax;
    if (value < -kTwo63) return kMin;
    return static_cast<int64_t>(value);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? kMax : kMin;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return ((a < 0) != (b < 0)) ? kMin : kMax;
}

double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
