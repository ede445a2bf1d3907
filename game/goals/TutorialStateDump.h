#pragma once
// The tutorial's part of the headless "dump state" (the "tutorial" member) and its runner verb
// `guide N`, which shows feature guide N.
#include <nlohmann/json.hpp>

namespace eng {
class ScriptRunner;
}

class TutorialStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
    static void AttachTo(eng::ScriptRunner& runner);
};
