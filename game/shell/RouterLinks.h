#pragma once
// The router's narrow calls into the board and the mini-game, installed by game/main. Each has a plain
// answer until a handler is installed; the defaults are public so a handler can fall back to them.
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {
class Engine;
struct SceneLoadOp;
}  // namespace eng

struct RouterLinks {
    std::function<int32_t()> gridCount;   // open tanks on the board; -1 without a board
    std::function<int32_t()> adGridSlot;  // the tank a video opens next; -1 when there is none
    // Leaving the mini-game restarts its entry cool-down; the mini-game may add its own steps (red dots).
    std::function<void()> resetCoolDown;
    // The mini-game's scene, which its feature loads on top of the main one and unloads (true when a
    // loaded scene went). Without a loader there is nothing to play: an entry ends as a failed load does.
    std::function<std::shared_ptr<eng::SceneLoadOp>(eng::Engine&)> loadMiniGame;
    std::function<bool(eng::Engine&)> unloadMiniGame;

    int32_t GridCount() const { return gridCount ? gridCount() : DefaultGridCount(); }
    int32_t AdGridSlot() const { return adGridSlot ? adGridSlot() : DefaultAdGridSlot(); }
    void ResetCoolDown() const {
        if (resetCoolDown) resetCoolDown();
    }
    std::shared_ptr<eng::SceneLoadOp> LoadMiniGame(eng::Engine& engine) const {
        return loadMiniGame ? loadMiniGame(engine) : nullptr;
    }
    bool UnloadMiniGame(eng::Engine& engine) const { return unloadMiniGame && unloadMiniGame(engine); }

    static int32_t DefaultGridCount() { return -1; }
    static int32_t DefaultAdGridSlot() { return -1; }

    // The installed handlers (one set for the process).
    static RouterLinks& Current();
    static void Reset() { Current() = RouterLinks{}; }
};
