#pragma once
// The checks every page message passes before the game acts on it, and the safe forms of what goes back
// into a page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
struct WebMessage;
}

class BridgeRules {
public:
    // A message counts only from a page's top frame whose origin is that of one of our page settings
    // (phone_h5, redeem_h5, promotion_url; https only).
    static bool FromOurPage(const eng::WebMessage& m);
    // [A-Za-z_$][A-Za-z0-9_$.]{0,63}: a function name, never script.
    static bool IsCallbackId(std::string_view id);
    // A JSON string literal of the text (safe inside a script line).
    static std::string JsonString(std::string_view text);
    // A whole decimal number from 0 to 2^31 - 1, optionally as JSON text; none otherwise.
    static std::optional<int32_t> NonNegativeInt(std::string_view text);
    // A finite decimal number; none for "nan", "inf", empty or trailing garbage.
    static std::optional<double> FiniteNumber(std::string_view text);
    // Keys a page may store under: 1 to 64 of [A-Za-z0-9_.-].
    static bool IsStoreKey(std::string_view key);
    static constexpr size_t kMaxStoredValue = 4096;
    static constexpr const char* kStorePrefix = "WebData_";

    // A page's prizes are held to what the lucky-draw wheel pays: coins up to 120 seconds of income, a
    // faster-box boost up to 120 seconds, and at most three prizes (a free draw's three spins) while the
    // page is open.
    static constexpr int64_t kPrizeIncomeSeconds = 120;
    static constexpr int32_t kMaxPrizeBoostSeconds = 120;
    static constexpr int32_t kMaxPrizesPerOpening = 3;
    // The coins a "money" prize of `value` pays at this income per second (never negative).
    static int64_t CappedMoney(int64_t value, int64_t incomePerSecond);
};
