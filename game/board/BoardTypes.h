#pragma once
// The board's shared enumerations. They are stored as their integer values (city record, analytics),
// so the numbers below must never change.
#include <cstdint>

enum class ChestType : int32_t {
    normal = 0,
    mystery = 1,
    free = 2,
    postcard = 3,
    goldenEgg = 4,
};

// Where a new house came from.
enum class SpawnSource : int32_t {
    Time = 0,  // the chest timer and the offline catch-up
    Shop = 1,  // bought
};

// Which screen or feature a spawned house is reported under.
enum class StatisticSource : int32_t {
    DEFAULT = 0,
    HOME_PAGE = 1,
    BUILDING_UPGRADE = 2,
    GAMEPLAYER_UPGRADE = 3,
    TURNTABLE = 4,
};

// True for the values a stored record may carry.
constexpr bool IsKnownChestType(int64_t value) {
    return value >= static_cast<int64_t>(ChestType::normal) && value <= static_cast<int64_t>(ChestType::goldenEgg);
}
