#pragma once
// The sushi-defence entry on the board ("GuardBtn"): hidden until the entry is unlocked; while the
// shared cool-down runs it shows the time left on a tick badge instead of its title, and a tap opens the
// ready dialog; once the cool-down is over a tap enters the game.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng

class EnterGuardSushiBtn : public eng::Component {
public:
    static constexpr const char* kNodeName = "GuardBtn";
    static constexpr float kSize = 92;  // the entry's square, in reference units

    eng::Handle<eng::Node> img_tickBg;
    eng::Handle<eng::Text> text_coolDown;
    eng::Handle<eng::Button> btn_enterGuardSushi;
    eng::Handle<eng::Node> img_title;
    // The red dot the goals feature puts on the button, and what it does when a game ends and the
    // cool-down restarts (it follows the cool-down).
    eng::Handle<eng::Node> redDotItem;
    std::function<void()> redDotFollowCoolDown;

    void OnClick();
    void ReSetGuardSushiCoolDown();
    void FinishGuardSushiCoolDown();

    // Called by the unlock manager.
    void ShowForUnlock();
    void OnCoolDownRestarted();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The button on the board's canvas, placed under the top bar on the right.
    static EnterGuardSushiBtn* Build(eng::Node* canvas);

private:
    void RefreshCoolDown();
    static constexpr float kCheckEvery = 0.25f;  // seconds between looks at the switch and the key
    float sinceCheck_ = 0;
    int64_t shownSeconds_ = -1;  // the whole seconds on the badge, so the label changes once a second
    bool recordedShow_ = false;
};
