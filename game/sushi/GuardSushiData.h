#pragma once
// The names and numbers the sushi-defence game and the board share: the bus events of the mini-game,
// the stored keys of its entry and the constants of a round.
#include <cstdint>
#include <string_view>

struct GuardSushiData {
    // Bus events (each text equals its name).
    static constexpr std::string_view ON_DEAD_LINE = "ON_DEAD_LINE";
    static constexpr std::string_view ON_EXIT_GUARD = "ON_EXIT_GUARD";
    static constexpr std::string_view HAS_EXIT_GUARD = "HAS_EXIT_GUARD";
    static constexpr std::string_view ON_RESTART_GUARD = "ON_RESTART_GUARD";
    static constexpr std::string_view ON_START_GUARD = "ON_START_GUARD";
    static constexpr std::string_view ON_GUARD_GAME_STARTED = "ON_GUARD_GAME_STARTED";
    static constexpr std::string_view ANIM_PRE_GAME_COMPLETED = "ANIM_PRE_GAME_COMPLETED";
    static constexpr std::string_view ANIM_PRE_GAME_COMPLETED_PRE = "ANIM_PRE_GAME_COMPLETED_PRE";

    // Stored keys.
    static constexpr std::string_view IsGuardSushiUnlocked = "IsGuardSushiUnlocked";
    static constexpr std::string_view IsDrawedPhone = "IsDrawedPhone";
    static constexpr std::string_view GLOBAL_SUSHI_LEVEL = "GLOBAL_SUSHI_LEVEL";
    static constexpr std::string_view GLOBAL_SUSHI_CITY = "GLOBAL_SUSHI_CITY";
    static constexpr std::string_view PlayGuardSushiTimes = "PlayGuardSushiTimes";

    // A round.
    static constexpr int32_t KILL_COUNT_MILESTONE = 30;  // catches that open the bonus wheel
    static constexpr int32_t GUARD_DURATION = 30;        // seconds on the clock
    static constexpr int32_t ROUND_TOTAL_COUNT = 1000;   // most waves a round may send
    static constexpr float ROUND_INTERVAL = 1.5f;        // seconds between waves
    static constexpr int32_t ENEMY_SPEED_HIGH = 20;
    static constexpr int32_t ENEMY_SPEED_MID = 15;
    static constexpr int32_t ENEMY_SPEED_NORMAL = 10;

    // The sushi level a round is played at: levels below the first band read as its start, and no
    // band goes past the last one.
    static constexpr int32_t kMinSushiLevel = 1;
    static constexpr int32_t kMaxSushiLevel = 998;
    static constexpr std::string_view kDefaultCity = "Shanghai";
};
