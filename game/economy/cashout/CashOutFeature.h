#pragma once
// The cash ledger and its screens in the main scene: the ledger on "/Canvas/CoinDataManager", the redeem
// entrance (shown for campaign players; it shows the cash value and opens the cash-out screen) and the
// templates and routes of the four cash screens. game/main's cash-out entry adds Attach as a scene hook.
#include <vector>

#include "game/shell/ShellScreens.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

namespace Route {
inline constexpr const char* CashOutUI = "CashOutUI";
}

class CashOutFeature {
public:
    static constexpr const char* kHookName = "cashout";
    static constexpr const char* kEntranceName = "RedeemEntrance";
    static void RegisterTemplates(eng::Engine& engine);
    static const std::vector<ShellTemplate>& Templates();
    // Builds the ledger and the redeem entrance on the freshly built scene ("Canvas" root).
    static void Attach(eng::Node* canvas);
};
