#include "game/data/GameDataHooks.h"

#include <random>

GameDataHooks& GameDataHooks::Get() {
    static GameDataHooks hooks;
    return hooks;
}

std::string GameDataHooks::CityName() const { return currentCityName ? currentCityName() : std::string("Shanghai"); }

int64_t GameDataHooks::Income() const { return income ? income() : 0; }

std::string GameDataHooks::FormatCoins(int64_t coins) const {
    return formatCoins ? formatCoins(coins) : std::to_string(coins);
}

int GameDataHooks::RandomRange(int min, int max) const {
    if (max < min) return min;
    if (randomRange) return randomRange(min, max);
    static std::mt19937 gen(std::random_device{}());
    return std::uniform_int_distribution<int>(min, max)(gen);
}
