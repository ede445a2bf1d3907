#pragma once
// Small components that give screen elements their motion: press feedback, pulses, rocking, spinning,
// the delayed close button and the dimming mask. Each acts by itself once placed on its node.
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
}

// Shrinks the button to 0.95 while it is held (0.1 s each way).
class ButtonScale : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    float pressedScale = 0.95f;
    float duration = 0.1f;
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnDisable() override;

private:
    eng::TweenHandle tween_;
};

// While shown: pulses 1 -> 1.1 -> 1, 0.6 s each way, forever.
class ButtonScaleYoYo : public eng::Component {
public:
    float peak = 1.1f;
    float period = 0.6f;
    void OnEnable() override;
    void OnDisable() override;
};

// While shown: rocks between +4 and -4 degrees, 0.5 s each way, forever.
class BubbleRotate : public eng::Component {
public:
    float angle = 4;
    float period = 0.5f;
    void OnEnable() override;
    void OnDisable() override;
};

// Turns about the view axis by `speed` degrees a second (the other way with isReverse off).
class ObjectRotate : public eng::Component {
public:
    float speed = 50;
    bool isReverse = true;
    void Update(float dt) override;
};

// Fires the "play" trigger of the node's Animator every `animatorTime` seconds; the first wait is
// shifted by a random -1 .. 1 seconds so that neighbouring buttons do not beat together.
class BtnAnim : public eng::Component {
public:
    float animatorTime = 2;
    void Start() override;
    void Update(float dt) override;
    int fired() const { return fired_; }

private:
    float wait_ = 0;
    int fired_ = 0;
};

// When shown: scales in from 0 (0.5 s after 0.02 s) and turns in from 180 degrees (0.5 s after 0.12 s).
class CloseButton : public eng::Component {
public:
    bool setUpdate = false;  // unscaled time: plays while the game is paused
    void OnEnable() override;
};

// When shown: the dimming mask fades from 0 to its opacity (0.7) in 0.4 s.
class MaskFadeIn : public eng::Component {
public:
    float targetAlpha = 0.7f;
    bool setUpdate = false;
    void OnEnable() override;
};

// When shown: the close button cannot be pressed and its label "Text" is hidden; both come back after
// `delay` seconds.
class DelayCancel : public eng::Component {
public:
    float delay = 3;
    eng::Handle<eng::Button> closeBtn;  // the node's own button when unset
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Release();
    void SetLive(bool live);
};

// On its first frame: hides its own node and shows its first child.
class DisactiveAfterStart : public eng::Component {
public:
    void Update(float dt) override;
};
