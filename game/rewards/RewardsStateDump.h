#pragma once
// The rewards' part of the headless "dump state": the turntable, the pending stack, the floating gift,
// the open common reward and the TV's count.
#include <nlohmann/json.hpp>

class RewardsStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
};
