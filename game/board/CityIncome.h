#pragma once
// Production and income of houses. The formulas are 32-bit float computations truncated toward zero
// into 64 bits (saturating), so every platform gets the same numbers.
#include <cstdint>

struct BuildingSData;

namespace CityIncome {

constexpr int32_t LEVEL_THRESHOLD = 30;  // the production curve changes shape above this level
constexpr float kProductionCycleSeconds = 2.5f;

// Coins per production cycle of a house of this level.
int64_t ProductionOfLevel(int32_t level);
int64_t GetProduction(const BuildingSData& row);
// Coins per second of one house with this production.
int64_t PerSecond(int64_t production);

}  // namespace CityIncome
