#include "game/services/ABTestScript.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "game/services/ABTestHelper.h"

namespace ABTestScript {
namespace {

bool Check(const std::vector<std::string>& a, std::string& error) {
    if (a.empty() || a.size() > 2) {
        error = "ab needs a switch name and optionally a value";
        return false;
    }
    if (!ABSwitches::Known(a[0])) {
        error = "ab: unknown switch \"" + a[0] + "\"";
        return false;
    }
    int32_t v = 0;
    if (a.size() == 2 && !ABSwitches::ParseValue(a[1], v)) {
        error = "ab: the value of " + a[0] + " is a whole number or true/false, not \"" + a[1] + "\"";
        return false;
    }
    return true;
}

bool Run(const std::vector<std::string>& a, std::string&) {
    if (a.size() == 1) return ABSwitches::ClearOverride(a[0]);
    int32_t v = 0;
    ABSwitches::ParseValue(a[1], v);
    return ABSwitches::SetOverride(a[0], v);
}

}  // namespace

void Register() {
    eng::ScriptExtensions::Add("ab", [](eng::ScriptRunner& runner, eng::Engine&) {
        runner.AddCommand("ab", {&Check, &Run});
        runner.AddStateProvider([](nlohmann::ordered_json& state) {
            nlohmann::ordered_json ab = nlohmann::ordered_json::object();
            for (const auto& [name, value] : ABSwitches::Overrides()) ab[name] = value;
            state["abOverrides"] = std::move(ab);
        });
    });
}

}  // namespace ABTestScript
