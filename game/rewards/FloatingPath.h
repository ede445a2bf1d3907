#pragma once
// The drifting path of the floating gifts and red packets: from `start` to `middleR` in 1.5 s, then,
// all at once and forever, swaying sideways towards `middleL` (2 s each way), rocking between -10 and +10
// degrees, while it sinks to `bottom` in 20 s. When it reaches the bottom it goes back to `start` and
// `onEnd` runs. Points are anchored positions in a full-screen layer whose origin is its top-left corner.
#include <functional>

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
}

class FloatingPath {
public:
    struct Points {
        eng::Vec2 start, middleL, middleR, bottom;
    };
    static constexpr float kEnterSeconds = 1.5f;
    static constexpr float kSinkSeconds = 20.0f;

    // Puts the node on the path (any earlier run of it stops first).
    void Start(eng::Node* node, const Points& points, std::function<void()> onEnd);
    // Stops the node's animations and puts it back at `start`; `onEnd` does not run.
    void Stop();
    bool Running() const { return running_; }

private:
    eng::Node* node_ = nullptr;
    Points points_{};
    bool running_ = false;
    std::function<void()> onEnd_;
    eng::TweenHandle enter_, sway_, tilt_, rock_, sink_;
};
