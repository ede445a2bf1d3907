#pragma once
// How often each reward-video placement was watched: per placement an all-time count ("all") and a count
// since the last level report ("lv"), kept in the store under "Key_VideoUsage" as JSON:
//     {"ShopFree":{"all":3,"lv":1},"Turntable":{"all":1,"lv":0}}
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class KelpPersistenDataHelper {
public:
    using Counters = nlohmann::ordered_map<std::string, int32_t>;
    using UsageMap = nlohmann::ordered_map<std::string, Counters>;

    static constexpr std::string_view Key_VideoUsage = "Key_VideoUsage";
    // Where an unreadable stored map is kept before starting over, so nothing is lost.
    static constexpr std::string_view Key_VideoUsageBackup = "Key_VideoUsage_Unreadable";
    static constexpr std::string_view VideoTotal = "all";
    static constexpr std::string_view VideoLevel = "lv";

    // Stores the empty map if there is none yet, then loads the stored map. Called once at start-up.
    static void Init();
    // One more view of placement `name`: both counters +1, stored and flushed.
    static void showVideo(std::string_view name);
    // Every "lv" back to 0, in memory only; the next showVideo stores it.
    static void ResetLevel();
    static std::string GetVideoUsageStr();

    static const UsageMap& VideoUsage() { return videoUsage; }

private:
    static inline UsageMap videoUsage;
};
