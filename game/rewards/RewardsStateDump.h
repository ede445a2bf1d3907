#pragma once
// The rewards' part of the headless "dump state": the turntable, the pending stack, the floating gift,
// the open common reward and the TV's count.
#include <nlohmann/json.hpp>

namespace eng {
class ScriptRunner;
}

class RewardsStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
    // Adds Fill as a state provider of the runner, and the "rewards" verb.
    static void AttachTo(eng::ScriptRunner& runner);
};
