#pragma once
// The settings screen's calls into the coins (its hidden test code) and into the game's page frame (the
// policy pages), installed by game/main. Without a handler the credit is refused with a log line
// (DefaultAddTestCoins) and a page goes to the desktop's browser.
#include <cstdint>
#include <functional>
#include <string>

struct SettingsLinks {
    std::function<void(int64_t)> addTestCoins;
    std::function<bool(const std::string& url)> openPolicyPage;  // shown in the game's page frame; default false

    void AddTestCoins(int64_t n) const {
        if (addTestCoins) addTestCoins(n);
        else DefaultAddTestCoins(n);
    }
    static void DefaultAddTestCoins(int64_t n);
    bool OpenPolicyPage(const std::string& url) const { return openPolicyPage && openPolicyPage(url); }

    // The installed handlers (one set for the process).
    static SettingsLinks& Current();
    static void Reset() { Current() = SettingsLinks{}; }
};
