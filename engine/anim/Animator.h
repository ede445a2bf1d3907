#pragma once
// Stand-in for keyframed animation: named triggers and bool parameters mapped to tween presets that
// are registered per animator. Triggering kills the running preset and returns the node to the pose it
// had when it was first animated, so repeated triggers do not drift.
//
// The ready-made presets are reusable: each animator builds a preset's tween once, keeps it (not
// auto-killed) and restarts it on later triggers, so a house that bounces on every payout does not make
// a sequence each time. A preset given as a plain function is built on every play.
//
//   auto* anim = house->AddComponent<eng::Animator>();
//   anim->AddTrigger("MergeAnim", eng::AnimPresets::ScalePunch(0.3f, 0.25f));
//   anim->SetTrigger("MergeAnim");
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng {

class Animator : public Component {
public:
    // Builds the tween on the node, which stands in its rest pose. A reusable preset's tween only depends
    // on that pose, so it can be restarted instead of built again; `prepare` then runs before every play
    // (after the build on the first), for what the build does to the node besides making the tween.
    struct Preset {
        std::function<TweenHandle(Node&)> build;
        std::function<void(Node&)> prepare;
        bool reusable = false;

        Preset() = default;
        Preset(std::nullptr_t) {}
        template <class F>
            requires(!std::same_as<std::remove_cvref_t<F>, Preset> && std::is_invocable_r_v<TweenHandle, F&, Node&>)
        Preset(F&& f) : build(std::forward<F>(f)) {}
        explicit operator bool() const { return static_cast<bool>(build); }
    };

    void AddTrigger(std::string name, Preset preset);
    void AddBool(std::string name, Preset onTrue, Preset onFalse = nullptr);
    // Plays the trigger's preset (when the node is active). False (and a log line) when unknown.
    bool SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view) {}
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Kills the running preset and restores the rest pose.
    void Stop();
    bool IsPlaying() const { return current_.IsPlaying(); }
    const std::string& lastPlayed() const { return lastPlayed_; }
    int playCount() const { return playCount_; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Param {
        std::string name;
        bool isBool = false;
        bool value = false;
        Preset on, off;
        TweenHandle onTween, offTween;  // the reusable presets' kept tweens
    };
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    void Play(const Preset& p, size_t paramIndex, bool on, std::string_view name);
    void CapturePose();
    void RestorePose();
    void Forget(TweenHandle& kept);

    std::vector<Param> params_;
    TweenHandle current_;
    bool currentKept_ = false;  // current_ is a kept tween: stopping parks it instead of killing it
    std::string lastPlayed_;
    int playCount_ = 0;
    bool poseCaptured_ = false;
    Vec2 restScale_{1, 1};
    Vec2 restPosition_;
    float restRotation_ = 0;
    float restOpacity_ = 1;
};

// Ready-made presets.
namespace AnimPresets {
// Scale out by `amount` and back.
Animator::Preset ScalePunch(float amount, float duration);
// Scale to `to` and back, forever, one way per half period.
Animator::Preset Pulse(float to, float period);
// From scale 0 to the rest scale with an overshoot.
Animator::Preset PopIn(float duration);
// Rise by `distance` while fading out (floating labels).
Animator::Preset FloatUp(float distance, float duration);
Animator::Preset FadeTo(float opacity, float duration);
// Turn left and right around the rest rotation.
Animator::Preset Shake(float degrees, float duration, int times);
}  // namespace AnimPresets

}  // namespace eng
