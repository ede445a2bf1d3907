#include "game/board/CityManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/share/ShareLinks.h"

// A discovery card shows the first city's colours until the player moves on, and the coins of the scene.
void InstallShareLinks() {
    ShareLinks links;
    links.inFirstCity = [] {
        return !CityManager::HasInstance() ||
               CityManager::Instance().currentCityName() == CityManager::Instance().defaultCityName();
    };
    links.coinsText = [] { return CurrencyManager::GetSuffix(CurrencyManager::instance ? CurrencyManager::instance->coins : 0); };
    ShareLinks::Current() = std::move(links);
}
