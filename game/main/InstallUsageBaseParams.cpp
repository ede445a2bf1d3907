#include <optional>

#include "game/board/CityManager.h"
#include "game/board/LevelProgress.h"
#include "game/economy/CurrencyManager.h"
#include "game/main/FeatureLinks.h"
#include "game/services/UsageAnalytics.h"

namespace {

// The base parameters of every usage record, read from the live game; none while the city, the level
// progress or the coins are missing (start-up, other scenes).
std::optional<UsageBaseParams> CurrentBaseParams() {
    if (!CityManager::HasInstance() || LevelProgress::instance == nullptr || CurrencyManager::instance == nullptr) {
        return std::nullopt;
    }
    CityManager& cities = CityManager::Instance();
    if (!cities.inited() || !cities.currentCityPtr()) return std::nullopt;
    const City& city = cities.currentCity();
    UsageBaseParams p;
    p.city = cities.currentCityName();
    p.maxBuildingLevel = city.discover;
    p.playerLevel = city.level;
    p.slotCount = LevelProgress::instance->GetGridCount();
    p.currency = CurrencyManager::instance->coins;
    p.rebuildCount = city.rebuildCount;
    return p;
}

}  // namespace

// The analytics' base parameters (city, levels, open tanks, coins, rebuilds).
void InstallUsageBaseParams() { UsageAnalytics::SetBaseParamsProvider(&CurrentBaseParams); }
