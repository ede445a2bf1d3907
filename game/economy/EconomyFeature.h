#pragma once
// The economy's boosts, shop, offline earnings and auto merge on the main scene: RegisterEconomyFeature()
// adds its scene hook, installs the answers the board, the spawner and the coins read from the economy
// itself (income buff, double income, crit chance, faster and better box, mystery chance), the city's
// rebuild steps and its routes.
#include <cstdint>

#include "game/economy/BuffManager.h"

namespace eng {
class Node;
}

namespace EconomyFeature {

// Adds boost time through the scene's boost manager; without one the stored end of the current city's
// boost moves instead.
void AddBoostTime(BuffManager::Buff boost, int32_t seconds);

// The economy's home buttons on the main scene, null where it built none: the shop with its dot, auto
// merge and double income.
struct HomeButtons {
    eng::Node* shop = nullptr;
    eng::Node* shopDot = nullptr;
    eng::Node* autoMerge = nullptr;
    eng::Node* doubleIncome = nullptr;
};
HomeButtons FindHomeButtons(eng::Node* canvas);

}  // namespace EconomyFeature

void RegisterEconomyFeature();
