#pragma once
// Puts the reward features on the main scene: the common reward dialog, the flop cards' reward dialog,
// the red packet with the lucky-money tip, and what the rewards ask of the boosts.
//
// RegisterRewardsFeature() adds the main-scene hook once per process (the start-up list calls it).
#include <string>
#include <vector>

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
    static constexpr const char* kFlopRoute = "FlopCards";

    static void Register();
    // The reward screens' templates, for the screen checks.
    static const std::vector<ShellTemplate>& Templates();
    static void RegisterTemplates(eng::Engine& engine);
    static void AttachToMainScene(eng::Node* canvas);
};

void RegisterRewardsFeature();
