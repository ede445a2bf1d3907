#pragma once
// The router's narrow calls into the board and the mini-game, installed by game/main. Each has a plain
// answer until a handler is installed; the defaults are public so a handler can fall back to them.
#include <cstdint>
#include <functional>

struct RouterLinks {
    std::function<int32_t()> gridCount;   // open tanks on the board; -1 without a board
    std::function<int32_t()> adGridSlot;  // the tank a video opens next; -1 when there is none
    // Leaving the mini-game restarts its entry cool-down; the mini-game may add its own steps (red dots).
    std::function<void()> resetCoolDown;

    int32_t GridCount() const { return gridCount ? gridCount() : DefaultGridCount(); }
    int32_t AdGridSlot() const { return adGridSlot ? adGridSlot() : DefaultAdGridSlot(); }
    void ResetCoolDown() const {
        if (resetCoolDown) resetCoolDown();
    }

    static int32_t DefaultGridCount() { return -1; }
    static int32_t DefaultAdGridSlot() { return -1; }

    // The installed handlers (one set for the process).
    static RouterLinks& Current();
    static void Reset() { Current() = RouterLinks{}; }
};
