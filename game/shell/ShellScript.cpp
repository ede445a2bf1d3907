#include "game/shell/ShellScript.h"

#include <string>
#include <vector>

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "game/shell/RouterManager.h"

namespace ShellScript {
namespace {

// Screens register their routes while the scene is built, so the names are known when the script is checked.
bool CheckRoute(const std::vector<std::string>& a, std::string& error) {
    if (a.size() != 1) {
        error = "route needs one route name";
        return false;
    }
    if (!RouterManager::HasRoute(a[0])) {
        error = "route: no screen registered as \"" + a[0] + "\"";
        return false;
    }
    return true;
}

bool RunRoute(const std::vector<std::string>& a, std::string& error) {
    if (!RouterManager::Open(a[0])) {
        error = "route: no screen registered as \"" + a[0] + "\"";
        return false;
    }
    return true;
}

}  // namespace

void Register() {
    eng::ScriptExtensions::Add("router", [](eng::ScriptRunner& runner, eng::Engine&) {
        runner.AddCommand("route", {&CheckRoute, &RunRoute});
    });
}

}  // namespace ShellScript
