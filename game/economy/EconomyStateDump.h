#pragma once
// The economy's part of the headless "dump state": boost ends and seconds left, the permanent buff sums,
// and (as they exist in the scene) the shop, the quick-buy button, offline earnings and auto merge.
#include <functional>

#include <nlohmann/json.hpp>

class EconomyStateDump {
public:
    static void Fill(nlohmann::ordered_json& state);
    // Later parts of the economy add their own sections here.
    static void AddSection(std::function<void(nlohmann::ordered_json&)> section);
};
