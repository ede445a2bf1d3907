#include "game/rewards/RewardsScript.h"

#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "game/rewards/GiftUI.h"
#include "game/shell/RouterManager.h"

namespace RewardsScript {
namespace {

constexpr const char* kUsage = "rewards needs: route NAME [0|1], or gift coin|speedUp|mystery";

bool Check(const std::vector<std::string>& a, std::string& error) {
    const bool ok =
        (a.size() >= 2 && a.size() <= 3 && a[0] == "route" && (a.size() == 2 || a[2] == "0" || a[2] == "1")) ||
        (a.size() == 2 && a[0] == "gift" && (a[1] == "coin" || a[1] == "speedUp" || a[1] == "mystery"));
    if (!ok) error = kUsage;
    return ok;
}

bool Run(const std::vector<std::string>& a, std::string& error) {
    if (a[0] == "route") {
        if (!RouterManager::Open(a[1], a.size() == 3 && a[2] == "1")) {
            error = "no screen has the route " + a[1];
            return false;
        }
        return true;
    }
    GiftUI* bar = GiftUI::instance;
    if (!bar) {
        error = "this scene has no gift bar";
        return false;
    }
    bar->SpawnNewGift(a[1] == "coin" ? GiftType::coin : a[1] == "speedUp" ? GiftType::speedUp : GiftType::mystery);
    return true;
}

}  // namespace

void Attach(eng::ScriptRunner& runner) {
    eng::ScriptRunner::CustomCommand c;
    c.check = Check;
    c.run = Run;
    runner.AddCommand("rewards", std::move(c));
}

}  // namespace RewardsScript
