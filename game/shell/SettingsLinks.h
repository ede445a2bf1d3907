#pragma once
// The settings screen's call into the coins (its hidden test code), installed by game/main. Without a
// handler the credit is refused with a log line (DefaultAddTestCoins).
#include <cstdint>
#include <functional>

struct SettingsLinks {
    std::function<void(int64_t)> addTestCoins;

    void AddTestCoins(int64_t n) const {
        if (addTestCoins) addTestCoins(n);
        else DefaultAddTestCoins(n);
    }
    static void DefaultAddTestCoins(int64_t n);

    // The installed handlers (one set for the process).
    static SettingsLinks& Current();
    static void Reset() { Current() = SettingsLinks{}; }
};
