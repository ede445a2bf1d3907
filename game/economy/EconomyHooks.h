#pragma once
// What the coins read from the boosts. The timed and permanent buffs register their answers here; until
// they do, there is no income buff and no double income.
#include <functional>

class EconomyHooks {
public:
    // Summed effect of the permanent income buffs (0.05 = +5 %).
    static void SetIncomeBuffProvider(std::function<float()> provider);
    static float IncomeBuff();
    // True while the double-income boost runs.
    static void SetDoubleCoinProvider(std::function<bool()> provider);
    static bool IsDoubleCoin();
    // The light haptic tap of a coin reaching the counter (the settings decide whether it buzzes).
    static void SetLightHapticAction(std::function<void()> action);
    static void LightHaptic();
};
