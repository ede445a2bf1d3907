#pragma once
// Tweens: a value moved from its current value to an end value over a duration, along an ease, with a
// delay and loops; sequences place tweens and callbacks on one timeline. Tweens live in the engine's
// TweenManager; code keeps them through TweenHandle (weak: reads inactive once the tween is gone).
//
// Timing: a tween created during a frame first moves in the next frame. Start values are read when the
// tween first runs (after its delay). A tween whose target node is destroyed dies without callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

namespace eng {

class Node;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

class TweenBase {
public:
    virtual ~TweenBase() = default;

    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    std::function<void()> onComplete;
    uint32_t onCompleteSet = 0;  // counts the OnComplete calls
    std::function<void()> onStepComplete;
    Handle<Node> target;
    Handle<Node> link;
    bool hasTarget = false;
    bool hasLink = false;

    double position = 0;  // seconds from the start, delay included
    bool playing = true;
    bool backwards = false;
    bool killed = false;
    bool started = false;
    bool completeFired = false;
    bool inSequence = false;
    int lastLoop = -1;
    uint64_t createdFrame = 0;
    uint32_t generation = 0;

    double FullDuration() const;
    // Length on a parent timeline (one loop for endless tweens).
    double TimelineDuration() const;
    virtual bool TargetsAlive() const;
    virtual bool Targets(const Node* n) const;
    // Puts the tween at a time and applies it, firing loop and completion callbacks.
    void Goto(double pos);
    // One frame of play.
    void Advance(float dt);
    virtual void Rewind();
    void Restart();
    // Jumps to the end (the end of the current loop for endless tweens) and fires OnComplete.
    void ForceComplete();

protected:
    virtual void OnFirstStart() {}
    void RunOnComplete();
    // t: 0..1 inside loop loopIndex, already turned around for the backward half of a yoyo.
    virtual void Render(int loopIndex, float t) = 0;
};

template <class T>
class ValueTween final : public TweenBase {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endValue{};
    T startValue{};
    T change{};
    bool isFrom = false;
    bool relative = false;
    bool fromApplied = false;
    T fromTarget{};  // the value the node had when From() was called: where a From tween ends

protected:
    void OnFirstStart() override {
        const T cur = getter();
        if (isFrom) {
            const T target = fromApplied ? fromTarget : cur;
            startValue = relative ? Add(target, endValue) : endValue;
            endValue = target;
        } else {
            startValue = cur;
            if (relative) endValue = Add(cur, endValue);
        }
        change = Sub(endValue, startValue);
    }
    void Render(int loopIndex, float t) override {
        const float e = EaseValue(ease, t);
        T base = startValue;
        if (loopType == LoopType::Incremental) base = Add(base, Mul(change, static_cast<float>(loopIndex)));
        setter(Add(base, Mul(change, e)));
    }

public:
    static T Sum(const T& a, const T& b) { return Add(a, b); }

private:
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Mul(float a, float s) { return a * s; }
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
    static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
    static Vec2 Mul(Vec2 a, float s) { return a * s; }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
};

class Sequence final : public TweenBase {
public:
    Sequence() { ease = Ease::Linear; }
    struct Item {
        double at = 0;
        std::shared_ptr<TweenBase> tween;
        std::function<void()> callback;
    };
    void Append(std::shared_ptr<TweenBase> t);
    void Join(std::shared_ptr<TweenBase> t);
    void Insert(double at, std::shared_ptr<TweenBase> t);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> fn);
    void InsertCallback(double at, std::function<void()> fn);
    const std::vector<Item>& items() const { return items_; }

    bool TargetsAlive() const override;
    bool Targets(const Node* n) const override;
    void Rewind() override;

protected:
    void Render(int loopIndex, float t) override;

private:
    void Adopt(const std::shared_ptr<TweenBase>& t);
    void Recompute();
    void RenderAt(double local, bool callbacks);
    std::vector<Item> items_;
    double lastStart_ = 0;
    double minDuration_ = 0;  // intervals and callbacks count toward the length too
    int renderedLoop_ = -1;
    double prevLocal_ = -1;
};

// Weak, chainable reference to a tween: Tweens().Scale(node, 1.2f, 0.1f).SetEase(Ease::OutCubic).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<TweenBase>& t) : t_(t) {}

    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, so it plays while the time scale is 0.
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);
    // Goes from the given end value to the current one instead (applied at once).
    TweenHandle& From();
    // The end value is added to the start value.
    TweenHandle& SetRelative(bool relative = true);
    // The tween dies silently with this node (value tweens on a node have it already).
    TweenHandle& SetTarget(Node* n);
    TweenHandle& SetLink(Node* n);

    // Sequences only.
    TweenHandle& Append(const TweenHandle& t);
    TweenHandle& Join(const TweenHandle& t);
    TweenHandle& Insert(float at, const TweenHandle& t);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> fn);
    TweenHandle& InsertCallback(float at, std::function<void()> fn);

    void Kill(bool complete = false);
    void Complete();
    void Restart();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    void Play();
    void Goto(float seconds);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed() const;
    float Duration() const;
    TweenBase* get() const;
    std::shared_ptr<TweenBase> lock() const { return t_.lock(); }

private:
    std::weak_ptr<TweenBase> t_;
};

}  // namespace eng
