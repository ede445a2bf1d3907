#pragma once
// What a discovery card shows of the game: whether the player is still in the first city (the card's
// colours) and the coins as the top bar writes them. game/main installs them; each has a plain answer
// until then.
#include <functional>
#include <string>

struct ShareLinks {
    std::function<bool()> inFirstCity;       // default true
    std::function<std::string()> coinsText;  // default "0"

    bool InFirstCity() const { return inFirstCity ? inFirstCity() : true; }
    std::string CoinsText() const { return coinsText ? coinsText() : DefaultCoinsText(); }
    static std::string DefaultCoinsText() { return "0"; }

    // The installed handlers (one set for the process).
    static ShareLinks& Current();
    static void Reset() { Current() = ShareLinks{}; }
};
