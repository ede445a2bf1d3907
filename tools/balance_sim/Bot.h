#pragma once
// A steady, reasonable player: it looks at the board about once a second and then, with its finger (the
// engine's pointer events), closes any notice, taps closed chests, merges every pair of open fish with the
// same id and, when the board is full and nothing pairs up, sells the lowest fish on the trash.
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
    int64_t failedDrags = 0;  // drags after which the board did not change as meant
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

    const BotStats& stats() const { return stats_; }
    void Frames(int n);

private:
    bool CloseNotices();
    bool TapClosedChest();
    bool MergeOnePair();
    bool SellLowest();
    void TapChestButton();

    void Tap(eng::Vec2 at);
    void Drag(eng::Vec2 from, const std::string& toPath);
    void WaitForLanding();
    eng::Vec2 Centre(const eng::Node& n) const;
    bool Busy() const;

    eng::Engine& engine_;
    eng::ScriptRunner& runner_;
    BotStats stats_;
};
