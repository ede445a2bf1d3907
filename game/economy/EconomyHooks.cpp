#include "game/economy/EconomyHooks.h"

#include <cmath>

namespace {
std::function<float()>& IncomeBuffFn() {
    static std::function<float()> fn;
    return fn;
}
std::function<bool()>& DoubleCoinFn() {
    static std::function<bool()> fn;
    return fn;
}
std::function<void()>& HapticFn() {
    static std::function<void()> fn;
    return fn;
}
}  // namespace

void EconomyHooks::SetIncomeBuffProvider(std::function<float()> provider) { IncomeBuffFn() = std::move(provider); }

float EconomyHooks::IncomeBuff() {
    if (!IncomeBuffFn()) return 0.f;
    const float v = IncomeBuffFn()();
    return std::isfinite(v) ? v : 0.f;
}

void EconomyHooks::SetDoubleCoinProvider(std::function<bool()> provider) { DoubleCoinFn() = std::move(provider); }

bool EconomyHooks::IsDoubleCoin() { return DoubleCoinFn() ? DoubleCoinFn()() : false; }

void EconomyHooks::SetLightHapticAction(std::function<void()> action) { HapticFn() = std::move(action); }

void EconomyHooks::LightHaptic() {
    if (HapticFn()) HapticFn()();
}
