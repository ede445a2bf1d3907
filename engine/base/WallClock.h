#pragma once
// The wall clock that persistent timers, cooldowns and stored stop times read. Real time by default;
// tests and the headless runner set it and move it by hand.
#include <cstdint>

namespace eng {

class WallClock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t NowMs();
    // Freeze the clock at a fixed time (ms since the epoch); it moves only through Advance/Set.
    static void Set(int64_t epochMs);
    static void Advance(int64_t ms);
    // Back to the system clock.
    static void UseSystemClock();
    static bool IsManual();
};

}  // namespace eng
