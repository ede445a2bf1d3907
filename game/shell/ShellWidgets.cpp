#include "game/shell/ShellWidgets.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"

// ------------------------------------------------------------------------------------ ButtonScale

void ButtonScale::OnPointerDown(eng::PointerEventData&) {
    tween_.Kill();
    tween_ = eng::Tweens().Scale(node(), pressedScale, duration).SetUnscaledTime();
}

void ButtonScale::OnPointerUp(eng::PointerEventData&) {
    tween_.Kill();
    tween_ = eng::Tweens().Scale(node(), 1.0f, duration).SetUnscaledTime();
}

void ButtonScale::OnDisable() {
    tween_.Kill();
    node()->localScale = {1, 1};
}

// ------------------------------------------------------------------------------- ButtonScaleYoYo

void ButtonScaleYoYo::OnEnable() {
    eng::Tweens().Kill(node());
    node()->localScale = {1, 1};
    eng::Tweens().Scale(node(), peak, period).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
}

void ButtonScaleYoYo::OnDisable() { eng::Tweens().Kill(node()); }

// ---------------------------------------------------------------------------------- BubbleRotate

void BubbleRotate::OnEnable() {
    eng::Tweens().Kill(node());
    node()->rotation = angle;
    eng::Tweens().Rotate(node(), -angle, period).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
}

void BubbleRotate::OnDisable() { eng::Tweens().Kill(node()); }

// ---------------------------------------------------------------------------------- ObjectRotate

void ObjectRotate::Update(float dt) {
    // Positive speed turns counter-clockwise on screen; the node's rotation counts clockwise.
    node()->rotation += (isReverse ? -speed : speed) * dt;
    if (node()->rotation > 360 || node()->rotation < -360) node()->rotation = std::fmod(node()->rotation, 360.0f);
}

// --------------------------------------------------------------------------------------- BtnAnim

void BtnAnim::Start() { wait_ = animatorTime + eng::Random::Range(-1.0f, 1.0f); }

void BtnAnim::Update(float dt) {
    wait_ -= dt;
    if (wait_ > 0) return;
    wait_ += animatorTime;
    ++fired_;
    if (auto* anim = GetComponent<eng::Animator>()) anim->SetTrigger("play");
}

// ----------------------------------------------------------------------------------- CloseButton

void CloseButton::OnEnable() {
    eng::Tweens().Kill(node());
    node()->localScale = {1, 1};
    node()->rotation = 0;
    eng::Tweens().Scale(node(), eng::Vec2{0, 0}, 0.5f).From().SetDelay(0.02f).SetUnscaledTime(setUpdate);
    eng::Tweens().Rotate(node(), 180, 0.5f).From().SetDelay(0.12f).SetUnscaledTime(setUpdate);
}

// ------------------------------------------------------------------------------------ MaskFadeIn

void MaskFadeIn::OnEnable() {
    eng::Tweens().Kill(node());
    node()->opacity = 0;
    eng::Tweens().Fade(node(), targetAlpha, 0.4f).SetUnscaledTime(setUpdate);
}

// ----------------------------------------------------------------------------------- DelayCancel

void DelayCancel::SetLive(bool live) {
    eng::Button* b = closeBtn ? closeBtn.Get() : GetComponent<eng::Button>();
    if (!b) return;
    b->SetInteractable(live);
    if (eng::Node* label = b->node()->Find("Text")) label->SetActive(live);
}

void DelayCancel::OnEnable() {
    SetLive(false);
    StartRoutine(Release());
}

void DelayCancel::OnDisable() { SetLive(true); }

eng::Routine DelayCancel::Release() {
    co_await eng::WaitSecondsRealtime(delay);
    SetLive(true);
}

// ---------------------------------------------------------------------------- DisactiveAfterStart

void DisactiveAfterStart::Update(float) {
    if (eng::Node* first = node()->child(0)) first->SetActive(true);
    node()->SetActive(false);
}
