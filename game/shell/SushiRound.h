#pragma once
// The short sushi round played in the "GuardSushi" scene on top of the board: sushi pop up on a tray and
// the player taps them for 30 seconds; when the time is up (or on the back button) the round ends and
// the game goes back to the board through the router.
#include <cstdint>

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Engine;
class Node;
class Scene;
class Text;
}  // namespace eng

class SushiRound : public eng::Component {
public:
    static inline SushiRound* instance = nullptr;
    static constexpr int kSlots = 6;
    static constexpr float kDuration = 30;

    int32_t sushiLevel = 1;
    int32_t killCount = 0;
    float duration = kDuration;
    bool isGameOver = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    // A tap on the sushi in slot i (ignored when that slot is empty or the round is over).
    void Catch(int slot);
    void Back();

    static void BuildScene(eng::Engine& engine, eng::Scene& scene);

    // Set by BuildScene.
    eng::Handle<eng::Text> timerText;
    std::array<eng::Handle<eng::Node>, kSlots> slots;

private:
    void ShowNext();
    float nextIn_ = 0;
};
