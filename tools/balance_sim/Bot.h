#pragma once
// A reasonable player's finger (the engine's pointer events). One look at the board closes any notice or
// dialog, taps closed chests, merges every pair of open fish with the same id and, when the board is full
// and nothing pairs up, sells the lowest fish on the trash. The shop, the videos and the offline earnings are
// separate moves, so that each style of player (tools/balance_sim/Study.h) makes the ones it would.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace eng {
class Engine;
class Node;
class ScriptRunner;
}  // namespace eng

struct BotStats {
    int64_t merges = 0;       // drags that ended in a merge
    int64_t sells = 0;        // fish sold on the trash
    int64_t chestTaps = 0;    // closed chests tapped open
    int64_t buttonTaps = 0;   // taps on the chest button
    int64_t noticesClosed = 0;
    int64_t dialogsClosed = 0;
    int64_t failedDrags = 0;  // drags after which the board did not change as meant
    int64_t bought = 0;       // houses bought on the quick-buy button, with coins or a video
    int64_t videos = 0;       // ads watched to their end
    int64_t offlineCollected = 0;
};

class Bot {
public:
    Bot(eng::Engine& engine, eng::ScriptRunner& runner) : engine_(engine), runner_(runner) {}

    // Taps the consent button of the launch screen and waits until the launch screen lets go.
    bool AcceptConsent(double timeoutSeconds);
    // One look at the board and everything the player does about it; it spends the frames it needs.
    void Act();
    // Taps on the chest button per look (each takes a second off the wait); 0 leaves it alone.
    int buttonTapsPerLook = 0;

    // Buys from the quick-buy button while it sells for coins the player has and a tank is free, at most
    // `max` houses; with `videos` it also takes the button's free-by-video offer. Answers the houses bought.
    int BuyFromShop(int max, bool videos);
    // Collects the offline earnings when their popup shows (without the video that doubles them).
    bool CollectOffline();

    const BotStats& stats() const { return stats_; }
    void Frames(int n);

private:
    bool CloseNotices();
    // Any other dialog on the dialog layer: takes what it gives (OK, collect, claim, free) or closes it.
    bool CloseDialogs();
    bool TapClosedChest();
    bool MergeOnePair();
    bool SellLowest();
    void TapChestButton();
    bool FreeTank() const;
    // Waits out the test ad's countdown and closes it; true when the ad was on screen.
    bool WatchAd();
    bool AdShown() const;

    void Tap(eng::Vec2 at);
    void Drag(eng::Vec2 from, const std::string& toPath);
    void WaitForLanding();
    eng::Vec2 Centre(const eng::Node& n) const;
    bool Busy() const;

    eng::Engine& engine_;
    eng::ScriptRunner& runner_;
    BotStats stats_;
};
