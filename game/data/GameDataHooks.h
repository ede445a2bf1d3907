#pragma once
// What the data lookups need from the layers above them (the city state, the coin format, the game's
// random source). Those layers fill these in when they start; until then the fallbacks stated here apply.
#include <cstdint>
#include <functional>
#include <string>

struct GameDataHooks {
    // Current city name (CityManager). Fallback: "Shanghai".
    std::function<std::string()> currentCityName;
    // Income per second of the current city (CityManager::GetIncrease). Fallback: 0.
    std::function<int64_t()> income;
    // Short coin text (CurrencyManager::GetSuffix). Fallback: the plain decimal number.
    std::function<std::string(int64_t)> formatCoins;
    // Uniform integer in [min, max], both included (the game's seedable random source). Fallback: a
    // process-wide generator.
    std::function<int(int, int)> randomRange;

    static GameDataHooks& Get();

    std::string CityName() const;
    int64_t Income() const;
    std::string FormatCoins(int64_t coins) const;
    int RandomRange(int min, int max) const;
};
