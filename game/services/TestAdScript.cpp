#include "game/services/TestAdScript.h"

#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/services/ServicesFeature.h"
#include "game/services/TestAdMediation.h"
#include "game/services/VelaAdHost.h"

namespace TestAdScript {
namespace {

bool IsWhole(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool Check(const std::vector<std::string>& a, std::string& error) {
    const std::string usage =
        "ad needs available|fail_load|fail_show|reward_after_close|interstitial on|off, delay <ms>, countdown <seconds>, "
        "close, click or finish";
    if (a.empty()) {
        error = usage;
        return false;
    }
    const std::string& w = a[0];
    if (w == "available" || w == "fail_load" || w == "fail_show" || w == "reward_after_close" || w == "interstitial") {
        if (a.size() == 2 && (a[1] == "on" || a[1] == "off")) return true;
    } else if (w == "delay" || w == "countdown") {
        if (a.size() == 2 && IsWhole(a[1])) return true;
    } else if (w == "close" || w == "click" || w == "finish") {
        if (a.size() == 1) return true;
    }
    error = usage;
    return false;
}

}  // namespace

void Attach(eng::ScriptRunner& runner, eng::Engine& engine) {
    eng::ScriptRunner::CustomCommand command;
    command.check = Check;
    command.run = [&engine](const std::vector<std::string>& a, std::string& error) {
        eng::Node* node = engine.Find(std::string("/") + ServicesFeature::kAdHostNode);
        VelaAdHost* host = node ? node->GetComponent<VelaAdHost>() : nullptr;
        TestAdMediation* ad = host ? host->testAd() : nullptr;
        if (ad == nullptr) {
            error = "this scene has no test ad";
            return false;
        }
        std::string line;
        for (const std::string& part : a) line += (line.empty() ? "" : " ") + part;
        if (!ad->RunCommand(line)) {
            error = "the test ad refused \"" + line + "\"";
            return false;
        }
        return true;
    };
    runner.AddCommand("ad", std::move(command));
}

}  // namespace TestAdScript
