#pragma once
// The idle hint: after 5 seconds without a touch (and while auto merge is off) a finger shows what to do:
// tap the chest (pulsing over the chest button) or drag one house onto its twin (moving between them).
// A touch hides it at once; it waits while the tutorial or a feature guide shows its own finger.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
}

class AFKTips : public eng::Component {
public:
    static constexpr float kIdleSeconds = 5;

    eng::Handle<eng::Node> boxPosition;
    eng::Handle<eng::Node> cameraFinger;
    eng::Handle<eng::Node> overlayFinger;
    double lastTime = 0;
    bool shouldTips = true;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    bool Showing() const;

private:
    void Trigger();
    void ShowTapHint();
    void ShowMergeHint(int a, int b);
    void HintDone();
    void HideFingers();
    // The finger's tween; its end calls back into this component, which stops it when it goes first.
    eng::TweenHandle hint_;
};
