#pragma once
// The goal features' part of the headless "dump state": the "goals" member with the daily tasks and,
// as they join, achievements, the quest, postcards, the rebuild offer, the city selector and badges.
#include <nlohmann/json.hpp>

namespace eng {
class ScriptRunner;
}

class GoalsStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
    // Adds Fill as a state provider of the runner.
    static void AttachTo(eng::ScriptRunner& runner);
};
