#include "game/shell/BaseDialog.h"

#include "engine/platform/Feedback.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

void BaseDialog::Awake() {
    restPosition_ = node()->anchoredPosition;
    restScale_ = node()->localScale;
    restOpacity_ = node()->opacity;
}

void BaseDialog::OnEnable() {
    eng::Node* n = node();
    eng::Tweens().Kill(n);
    n->anchoredPosition = restPosition_;
    n->localScale = restScale_;
    n->opacity = restOpacity_;

    if (fadeGroup)
        eng::Tweens().Fade(n, 0, 0.3f).From().SetEase(eng::Ease::InOutCubic).SetUnscaledTime(setUpdate);
    if (eng::Node* from = startFromTheObject.Get())
        eng::Tweens().Move(n, from->position(), 0.3f).From().SetEase(eng::Ease::InQuad).SetUnscaledTime(setUpdate);
    // Held small through the delay, then grown back to its resting scale.
    n->localScale = {restScale_.x * 0.1f, restScale_.y * 0.1f};
    eng::Tweens().Scale(n, restScale_, 0.15f).SetDelay(0.15f).SetEase(eng::Ease::InQuad).SetUnscaledTime(setUpdate);
}

eng::Node* BaseCommonDialog::Panel() const { return _panel ? _panel.Get() : node(); }

void BaseCommonDialog::Show() {
    if (eng::Node* p = Panel()) p->SetActive(true);
}

void BaseCommonDialog::OnClose() {
    if (eng::Node* p = Panel()) p->SetActive(false);
}

void BaseCommonDialog::OnConfirm() {
    if (eng::Node* p = Panel()) p->SetActive(false);
}

void ToastUtils::show(std::string_view msg) {
    if (msg.empty()) return;
    eng::Toast().Show(msg);
}
