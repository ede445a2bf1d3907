#include "game/board/CityIncome.h"

#include <array>
#include <cmath>

#include "game/core/NumberUtils.h"
#include "game/data/BuildingSData.h"

namespace CityIncome {

namespace {

int64_t ComputeProduction(int32_t level) {
    float p;
    if (level <= LEVEL_THRESHOLD) {
        p = 5.0f * powf(2.001f, static_cast<float>(level - 1));
    } else {
        p = 5.0f * sqrtf(static_cast<float>(level - LEVEL_THRESHOLD)) * 1089964032.0f;
    }
    return SaturatingFloatToInt64(p);
}

// The income of a full board is read many times a second; the levels the tables use are computed once.
constexpr int32_t kCachedLevels = 64;

}  // namespace

int64_t ProductionOfLevel(int32_t level) {
    static const auto cache = [] {
        std::array<int64_t, kCachedLevels + 1> values{};
        for (int32_t l = 0; l <= kCachedLevels; ++l) values[static_cast<size_t>(l)] = ComputeProduction(l);
        return values;
    }();
    if (level >= 0 && level <= kCachedLevels) return cache[static_cast<size_t>(level)];
    return ComputeProduction(level);
}

int64_t GetProduction(const BuildingSData& row) { return ProductionOfLevel(row.level); }

int64_t PerSecond(int64_t production) {
    return SaturatingFloatToInt64(static_cast<float>(production) / kProductionCycleSeconds);
}

}  // namespace CityIncome
