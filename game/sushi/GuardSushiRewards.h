#pragma once
// How the sushi game pays: the result and the bonus wheel hand their prize to the common reward dialog
// through SushiLinks. Only the result and the wheel of a round that ran call them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct GuardSushiRewards {
    // Whether an item can be paid at all; wheel rows that cannot are left off.
    static bool CanBePaid(int32_t type);
    static void PayNow(int32_t type, int64_t count);
    static void ShowPrize(int32_t type, int64_t count, const std::string& text, std::function<void()> onConfirm);

    // A reward_count cell as a whole decimal number of at most 9 digits; none (and a log line) otherwise.
    static std::optional<int64_t> ParseCount(std::string_view text);
};
