#pragma once
// The sushi game's texts that code fills in, each an English entry of the language table.
#include <cstdint>
#include <string>
#include <string_view>

struct GuardSushiTexts {
    static constexpr std::string_view kSlipped = "{0} sushi got away";        // result description
    static constexpr std::string_view kLost = "Challenge failed";
    static constexpr std::string_view kWon = "Challenge complete!";
    static constexpr std::string_view kCaughtProgress = "Caught {0}/{1} sushi";
    static constexpr std::string_view kSlippedProgress = "Escaped {0}/{1}";
    static constexpr std::string_view kMoney = "{0} Money";  // coins with their unit, in the language's order
    static constexpr std::string_view kHintPlace = "Tap a mat to place a chef";
    static constexpr std::string_view kHintStart = "Tap Start when your chefs are ready";
    static constexpr std::string_view kHintAllOut = "All {0} chefs are out: tap one to move it";

    // The entry in the player's language.
    static std::string Translate(std::string_view english);
    // The translated entry with {0} and {1} filled in.
    static std::string Format(std::string_view english, int64_t a, int64_t b = 0);
};
