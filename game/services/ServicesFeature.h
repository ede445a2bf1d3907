#pragma once
// The services' part of the main scene. RegisterServicesFeature() (once, from the start-up list) adds a main
// scene hook that
//   - creates the ad manager's host the first time a main scene is built (it is kept across scene loads;
//     the SDK starts once the consent question has been accepted),
//   - puts the message banner on the main screen,
// and installs the base parameters of the usage records, read from the current city, the level progress and
// the coin counter whenever all three exist.
#include <optional>

#include "game/services/UsageAnalytics.h"

namespace eng {
class Node;
}

class ServicesFeature {
public:
    static constexpr const char* kHookName = "services";
    static constexpr const char* kAdHostNode = "AdManager";

    static void Register();
    static void AttachToMainScene(eng::Node* canvas);
    // The base parameters from the live game, or none while the city, the level progress or the coins are
    // missing (start-up, other scenes).
    static std::optional<UsageBaseParams> CurrentBaseParams();
};

inline void RegisterServicesFeature() { ServicesFeature::Register(); }
