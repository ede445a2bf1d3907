#pragma once
// Preference keys shared by several subsystems. Every other key belongs to the subsystem that owns it.
#include <string_view>

// The city save.
struct PrefsDefine {
    static constexpr std::string_view CURRENT_CITY = "CURRENT_CITY";
    static constexpr std::string_view CURRENT_CITY_DATA = "CURRENT_CITY_DATA";
};

struct PersistenKeys {
    // Sushi defence.
    static constexpr std::string_view IsGuardSushiUnlocked = "IsGuardSushiUnlocked";
    static constexpr std::string_view IsDrawedPhone = "IsDrawedPhone";
    static constexpr std::string_view PlayGuardSushiTimes = "PlayGuardSushiTimes";
    // Counters of the level report; video_level also grows on every completed reward video.
    static constexpr std::string_view video_total = "video_total";
    static constexpr std::string_view video_level = "video_level";
    static constexpr std::string_view luckydraw_total = "luckydraw_total";
    static constexpr std::string_view luckydraw_level = "luckydraw_level";
};
