#pragma once
// A thinner analytics facade over UsageAnalytics.
#include <cstdint>
#include <string>
#include <string_view>

enum class StatisticSource : int32_t;  // the board's enumeration (game/board/BoardTypes.h)

class StatisticManager {
public:
    static void Record(std::string_view path);
    static void Record(std::string_view path, std::string_view value);
    static void Record(std::string_view path, const char* value) { Record(path, std::string_view(value)); }
    static void Record(std::string_view path, int32_t value);
    // "record" = {"statistic_source":"HOME_PAGE"} (compact JSON text).
    static void Record(std::string_view path, StatisticSource statisticSource);

    static std::string SourceName(StatisticSource statisticSource);
};
