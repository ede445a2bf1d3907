#pragma once
// Creates and runs tweens. Every factory returns a playing tween (ease OutQuad unless set, sequences
// Linear); node tweens die silently with their node.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class Node;

class TweenManager {
public:
    // Root-space position of the node's pivot (see Node::position).
    TweenHandle Move(Node* n, Vec2 to, float duration);
    // anchoredPosition.
    TweenHandle LocalMove(Node* n, Vec2 to, float duration);
    TweenHandle Scale(Node* n, Vec2 to, float duration);
    TweenHandle Scale(Node* n, float to, float duration) { return Scale(n, Vec2{to, to}, duration); }
    // Local rotation in degrees, clockwise.
    TweenHandle Rotate(Node* n, float toDeg, float duration);
    // Group opacity of the node.
    TweenHandle Fade(Node* n, float to, float duration);
    // Rect size (sizeDelta moves, anchors stay).
    TweenHandle Size(Node* n, Vec2 to, float duration);
    // Scale out by `punch` and back in the given time.
    TweenHandle PunchScale(Node* n, Vec2 punch, float duration);

    TweenHandle To(std::function<float()> getter, std::function<void(const float&)> setter, float to, float duration);
    TweenHandle To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, Vec2 to, float duration);
    TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color to, float duration);
    TweenHandle MakeSequence();
    // Calls fn after the given seconds (a sequence of an interval and a callback).
    TweenHandle DelayedCall(float seconds, std::function<void()> fn);

    // Kills the tweens on a node (including sequences that animate it); with complete they jump to the
    // end first and fire OnComplete. Returns how many.
    int Kill(const Node* target, bool complete = false);
    void KillAll();
    bool IsTweening(const Node* target) const;
    size_t ActiveCount() const;

    // The tweens step of the frame loop.
    void Update(float dt, float unscaledDt, uint64_t frame);

private:
    template <class T>
    TweenHandle MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration, Node* target);
    TweenHandle Add(std::shared_ptr<TweenBase> t);
    std::vector<std::shared_ptr<TweenBase>> tweens_;
};

// The current engine's tween manager.
TweenManager& Tweens();

}  // namespace eng
