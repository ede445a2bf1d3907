#pragma once
// The trigger of one tutorial step, put on the object the player must tap: the button on the same node
// advances the tutorial once and the trigger removes itself at once. The tutorial also removes every
// trigger of a step when the step ends, so a trigger left behind can never skip a later step.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Button;
}

class TutorialClick : public eng::Component {
public:
    // Called when the trigger fires, before the tutorial advances (a screen that closes with the step).
    void AddClick(std::function<void()> action);
    void OnClick();
    // Whether a button was found on the node.
    bool hooked() const { return button_.Get() != nullptr; }

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Handle<eng::Button> button_;
    int listener_ = 0;
    std::vector<int> extra_;
    bool fired_ = false;
};
