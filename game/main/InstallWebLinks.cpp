#include "game/board/BoardHouses.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/economy/cashout/CoinDataManager.h"
#include "game/main/FeatureLinks.h"
#include "game/rewards/RewardBuffs.h"
#include "game/shell/web/WebFeature.h"
#include "game/shell/web/WebLinks.h"

// The pages' cash is the cash-out ledger of the scene, when it has one; the wheel pays through the board
// and the boosts; the kelp level is the current city's.
void InstallWebLinks() {
    WebLinks links;
    links.cashBalance = []() -> std::optional<float> {
        if (CoinDataManager* m = CoinDataManager::instance) return m->currentCoinCount;
        return std::nullopt;
    };
    links.addCash = [](float v) {
        CoinDataManager* m = CoinDataManager::instance;
        if (m) m->addCoinCount(v, false);
        return m != nullptr;
    };
    links.addCoins = &BoardLinks::AddCoins;
    links.addFasterBoxTime = &RewardBuffs::AddFasterBoxTime;
    links.placeFreeHouse = &BoardHouses::PlaceFree;
    links.kelpLevel = []() -> int32_t {
        if (!CityManager::HasInstance() || !CityManager::Instance().currentCityPtr()) return 0;
        return CityManager::Instance().currentCity().discoverRebuild;
    };
    links.openPhonePage = [](const std::string& source) { WebFeature::OpenPhonePage(source); };
    WebLinks::Current() = std::move(links);
}
