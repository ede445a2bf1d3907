#pragma once
// The game's part of the headless "dump state": the city record, coins, level and experience, the
// chest timer, every tank with its house, the open dialogs (children of "/DialogCanvas") and the shown
// layers that cover the board and take the input ("overlays": the launch panel, the test ad).
#include <nlohmann/json.hpp>

namespace eng {
class ScriptRunner;
}

class BoardStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
    // Adds Fill as a state provider of the runner.
    static void AttachTo(eng::ScriptRunner& runner);
    // Adds it to every runner the host makes (eng::ScriptExtensions).
    static void Register();
};
