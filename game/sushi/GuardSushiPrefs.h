#pragma once
// The one place the sushi entry reads its stored values, through the checked reads: a value of the
// wrong type or out of range is kept aside under key + "_UNREADABLE" (logged once) and a safe value used.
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
};
