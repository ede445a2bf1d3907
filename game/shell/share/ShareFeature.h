#pragma once
// Share cards and rating in the main scene: the persistent card maker, the "Rate" and "EvaluateUI"
// templates and their routes. ShareDiscovery is what a discovery screen's share button calls. game/main's
// share entry adds Attach as a scene hook; what the cards show of the game comes through ShareLinks.
#include <vector>

#include "game/shell/ShellScreens.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

struct BuildingSData;

namespace Route {
inline constexpr const char* Rate = "Rate";
inline constexpr const char* EvaluateUI = "EvaluateUI";
}  // namespace Route

struct ShareFeature {
    static constexpr const char* kHookName = "share";
    static void RegisterTemplates(eng::Engine& engine);
    static const std::vector<ShellTemplate>& Templates();
    static void Attach(eng::Node* canvas);

    // Makes the card and hands it to the share sheet; the card's path, or empty when nothing was shared.
    static std::string ShareDiscovery(const BuildingSData& building);
    static std::string SharePromotionCard();
};

