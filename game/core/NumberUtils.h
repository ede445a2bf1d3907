#pragma once
// Integer arithmetic for coins, prices and income. The formulas compute in 32-bit floats and convert
// through SaturatingFloatToInt64 so that the same inputs give the same coins everywhere.
#include <cstdint>

// Truncates toward zero; values beyond the int64 range give its limits; NaN gives 0.
int64_t SaturatingFloatToInt64(float value);
int64_t SaturatingDoubleToInt64(double value);

// a + b and a * b clamped to [INT64_MIN, INT64_MAX].
int64_t SaturatingAdd(int64_t a, int64_t b);
int64_t SaturatingMul(int64_t a, int64_t b);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfToEven(double value);
