#include "game/services/StatisticManager.h"

#include "game/services/UsageAnalytics.h"

void StatisticManager::Record(std::string_view path) { UsageAnalytics::Record(path, 1); }
void StatisticManager::Record(std::string_view path, std::string_view value) { UsageAnalytics::Record(path, value); }
void StatisticManager::Record(std::string_view path, int32_t value) { UsageAnalytics::Record(path, value); }

std::string StatisticManager::SourceName(StatisticSource statisticSource) {
    switch (static_cast<int32_t>(statisticSource)) {
        case 0: return "DEFAULT";
        case 1: return "HOME_PAGE";
        case 2: return "BUILDING_UPGRADE";
        case 3: return "GAMEPLAYER_UPGRADE";
        case 4: return "TURNTABLE";
        default: return std::to_string(static_cast<int32_t>(statisticSource));
    }
}

void StatisticManager::Record(std::string_view path, StatisticSource statisticSource) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["statistic_source"] = SourceName(statisticSource);
    UsageAnalytics::Record(path, map.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}
