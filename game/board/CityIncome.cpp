#include "game/board/CityIncome.h"

#include <cmath>

#include "game/core/NumberUtils.h"
#include "game/data/BuildingSData.h"

namespace CityIncome {

int64_t ProductionOfLevel(int32_t level) {
    float p;
    if (level <= LEVEL_THRESHOLD) {
        p = 5.0f * powf(2.001f, static_cast<float>(level - 1));
    } else {
        p = 5.0f * sqrtf(static_cast<float>(level - LEVEL_THRESHOLD)) * 1089964032.0f;
    }
    return SaturatingFloatToInt64(p);
}

int64_t GetProduction(const BuildingSData& row) { return ProductionOfLevel(row.level); }

int64_t PerSecond(int64_t production) {
    return SaturatingFloatToInt64(static_cast<float>(production) / kProductionCycleSeconds);
}

}  // namespace CityIncome
