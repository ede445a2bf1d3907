#pragma once
// The sushi game's part of the headless "dump state": the "sushi" member with the entry (switch,
// unlocked, cool-down left, in the game) and, while a round is loaded, the round (phase, clock, counters,
// the sushi on the lane, the chefs' mats, the boost) and its result and wheel dialogs.
#include <nlohmann/json.hpp>

class SushiStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
};
