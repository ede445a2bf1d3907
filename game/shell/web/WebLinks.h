#pragma once
// What the web pages ask of the game: the cash ledger, the wheel's prizes (coins, the box boost, a free
// house), the player's kelp level, and opening the phone-lottery page. game/main installs them; each has a
// plain answer until then, public so a handler can fall back to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct WebLinks {
    std::function<std::optional<float>()> cashBalance;   // none without a cash ledger in the scene
    std::function<bool(float)> addCash;                  // false without one
    std::function<void(int64_t)> addCoins;               // the wheel's "money"
    std::function<void(int32_t seconds)> addFasterBoxTime;  // the wheel's "crazy"
    std::function<void()> placeFreeHouse;                // the wheel's "gift"
    std::function<int32_t()> kelpLevel;                  // the current city's rebuild discovery; 0
    std::function<void(const std::string& source)> openPhonePage;

    std::optional<float> CashBalance() const { return cashBalance ? cashBalance() : std::nullopt; }
    bool AddCash(float amount) const { return addCash && addCash(amount); }
    void AddCoins(int64_t n) const;
    void AddFasterBoxTime(int32_t seconds) const;
    void PlaceFreeHouse() const;
    int32_t KelpLevel() const { return kelpLevel ? kelpLevel() : 0; }
    // Default: a log line (no page host).
    void OpenPhonePage(const std::string& source) const;

    static void DefaultUnpaid(const char* prize);

    // The installed handlers (one set for the process).
    static WebLinks& Current();
    static void Reset() { Current() = WebLinks{}; }
};
