#pragma once
// The one place the sushi entry reads its stored values: each read checks the type and range, keeps an
// unreadable value aside under key + "_UNREADABLE" (logged once) and answers a safe default.
#include <cstdint>
#include <string>
#include <string_view>

class GuardSushiPrefs {
public:
    // "GLOBAL_SUSHI_LEVEL", within 1..998 (default 1).
    static int32_t SushiLevel();
    // "GLOBAL_SUSHI_CITY": a city the game has pictures for ("Shanghai" or "Guangzhou"), else "Shanghai".
    static std::string SushiCity();
    static void SetSushiLevel(int32_t level);
    static void SetSushiCity(std::string_view city);

    static bool IsUnlocked();
    static void SetUnlocked();
    static bool IsDrawedPhone();

    // An int key within [lo, hi]: a value of another type is kept aside; one out of range reads as the
    // nearest bound.
    static int32_t ReadInt(std::string_view key, int32_t fallback, int32_t lo, int32_t hi);
    static bool ReadBool(std::string_view key, bool fallback);
};
