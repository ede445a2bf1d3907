#pragma once
// The one random source of the game. Seeded by the engine (and by tests and scripts) so runs repeat.
#include <cstdint>

namespace eng {

class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends reachable.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1).
    static float value();
    static uint64_t NextU64();
};

}  // namespace eng
