#pragma once
// The economy's boosts, shop, offline earnings and auto merge on the main scene. game/main's economy entry
// adds Attach as a scene hook and runs Setup once per process; what the board and the spawner ask of the
// boosts (crit chance, faster and better box, mystery chance) is installed from game/main.
#include <cstdint>

#include "game/economy/BuffManager.h"

namespace eng {
class Node;
}

namespace EconomyFeature {

inline constexpr const char* kHookName = "economy: boosts, shop, offline earnings, auto merge";

// Builds the boost strip, the boost dialogs, the shop and the offline earnings on the freshly built scene
// ("Canvas" root).
void Attach(eng::Node* canvas);
// Process-wide registrations: the permanent buffs' subscription, the income and double-coin answers of
// the coins, the city's rebuild steps for the boosts and the shop, and the economy's routes.
void Setup();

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
