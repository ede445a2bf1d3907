#pragma once
// The reward features on the main scene: the common reward dialog, the flop cards' reward dialog, the
// red packet with the lucky-money tip, the turntable, the golden egg and the TV. game/main's rewards entry
// adds Attach as a scene hook and runs Setup once per process; what the rewards ask of the boosts
// (RewardBuffs) is installed from game/main too.
#include <string>
#include <vector>

#include "game/shell/RouterManager.h"
#include "game/shell/ShellScreens.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

class RewardsFeature {
public:
    static constexpr const char* kHookName = "Rewards";
    // Full-screen layer over the board for the things that float across it.
    static constexpr const char* kFloatLayer = "RewardFloatLayer";
    // Routes: the turntable (flag: the free draw), the level wheel, the flop cards.
    static constexpr const char* kTurntableRoute = "Turntable";
    static constexpr const char* kLevelWheelRoute = "LevelSpinWheel";
    static constexpr const char* kFlopRoute = Route::FlopCards;

    // Process-wide registrations: the rewards' section of the state dump and their script verb.
    static void Setup();
    // The reward screens' templates, for the screen checks.
    static const std::vector<ShellTemplate>& Templates();
    static void RegisterTemplates(eng::Engine& engine);
    // Builds the reward screens and widgets on the freshly built scene ("Canvas" root).
    static void Attach(eng::Node* canvas);
};
