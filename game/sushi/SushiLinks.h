#pragma once
// The sushi game's narrow calls into the rewards: the result and the bonus wheel hand their prize to the
// common reward dialog, and the wheel leaves off what nothing in the game pays. Each has a plain answer
// until game/main installs a handler: nothing is paid (a log line), the prize is confirmed without a
// dialog, and every item counts as payable.
#include <cstdint>
#include <functional>
#include <string>

struct SushiLinks {
    // Pays `count` of item `type` at once (the result).
    std::function<void(int32_t type, int64_t count)> pay;
    // Shows the prize with its text; `onConfirm` runs when the player takes it (the wheel).
    std::function<void(int32_t type, int64_t count, const std::string& text, std::function<void()> onConfirm)> show;
    // Whether an item can be paid at all.
    std::function<bool(int32_t type)> canPay;

    bool CanPay(int32_t type) const { return canPay ? canPay(type) : true; }
    void Pay(int32_t type, int64_t count) const;
    void Show(int32_t type, int64_t count, const std::string& text, std::function<void()> onConfirm) const;
    // No payer: a log line and nothing paid. No dialog: a log line, then the prize counts as taken.
    static void DefaultPay(int32_t type, int64_t count);
    static void DefaultShow(int32_t type, std::function<void()> onConfirm);

    static SushiLinks& Current();
    static void Reset() { Current() = SushiLinks{}; }
};
