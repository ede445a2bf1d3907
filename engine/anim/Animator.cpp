#include "engine/anim/Animator.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace eng {

void Animator::AddTrigger(std::string name, Preset preset) {
    if (Param* p = FindParam(name)) {
        p->isBool = false;
        p->on = std::move(preset);
        return;
    }
    params_.push_back({std::move(name), false, false, std::move(preset), nullptr});
}

void Animator::AddBool(std::string name, Preset onTrue, Preset onFalse) {
    if (Param* p = FindParam(name)) {
        p->isBool = true;
        p->on = std::move(onTrue);
        p->off = std::move(onFalse);
        return;
    }
    params_.push_back({std::move(name), true, false, std::move(onTrue), std::move(onFalse)});
}

Animator::Param* Animator::FindParam(std::string_view name) {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}
const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

void Animator::CapturePose() {
    if (poseCaptured_) return;
    Node* n = node();
    restScale_ = n->localScale;
    restPosition_ = n->anchoredPosition;
    restRotation_ = n->rotation;
    restOpacity_ = n->opacity;
    poseCaptured_ = true;
}

void Animator::RestorePose() {
    if (!poseCaptured_) return;
    Node* n = node();
    n->localScale = restScale_;
    n->anchoredPosition = restPosition_;
    n->rotation = restRotation_;
    n->opacity = restOpacity_;
}

void Animator::Stop() {
    if (current_.IsActive()) {
        current_.Kill();
        RestorePose();
    }
    current_ = {};
}

void Animator::Play(const Preset& p, std::string_view name) {
    if (!p || !node()->activeInHierarchy()) return;
    Stop();
    CapturePose();
    RestorePose();
    current_ = p(*node());
    lastPlayed_.assign(name.data(), name.size());
    ++playCount_;
}

bool Animator::SetTrigger(std::string_view name) {
    Param* p = FindParam(name);
    if (!p) {
        Log::Warn("Animator", "\"" + node()->name + "\" has no trigger \"" + std::string(name) + "\"");
        return false;
    }
    Preset preset = p->on;  // the preset may change the parameter list
    Play(preset, name);
    return true;
}

void Animator::SetBool(std::string_view name, bool value) {
    Param* p = FindParam(name);
    if (!p) {
        Log::Warn("Animator", "\"" + node()->name + "\" has no parameter \"" + std::string(name) + "\"");
        return;
    }
    if (p->value == value) return;
    p->value = value;
    Preset preset = value ? p->on : p->off;
    if (preset)
        Play(preset, name);
    else
        Stop();
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->value;
}

void Animator::OnDisable() { Stop(); }

namespace AnimPresets {

Animator::Preset ScalePunch(float amount, float duration) {
    return [=](Node& n) { return n.engine().tweens().PunchScale(&n, {amount, amount}, duration); };
}

Animator::Preset Pulse(float to, float period) {
    return [=](Node& n) {
        return n.engine().tweens().Scale(&n, n.localScale * to, period * 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    };
}

Animator::Preset PopIn(float duration) {
    return [=](Node& n) {
        const Vec2 rest = n.localScale;
        n.localScale = {0, 0};
        return n.engine().tweens().Scale(&n, rest, duration).SetEase(Ease::OutBack);
    };
}

Animator::Preset FloatUp(float distance, float duration) {
    return [=](Node& n) {
        TweenManager& tw = n.engine().tweens();
        TweenHandle s = tw.MakeSequence();
        s.SetTarget(&n);
        s.Append(tw.LocalMove(&n, n.anchoredPosition + Vec2{0, -distance}, duration).SetEase(Ease::OutCubic));
        s.Join(tw.Fade(&n, 0, duration).SetEase(Ease::InQuad));
        return s;
    };
}

Animator::Preset FadeTo(float opacity, float duration) {
    return [=](Node& n) { return n.engine().tweens().Fade(&n, opacity, duration).SetEase(Ease::Linear); };
}

Animator::Preset Shake(float degrees, float duration, int times) {
    return [=](Node& n) {
        TweenManager& tw = n.engine().tweens();
        const float rest = n.rotation;
        const int k = times < 1 ? 1 : times;
        const float step = duration / static_cast<float>(2 * k + 1);
        TweenHandle s = tw.MakeSequence();
        s.SetTarget(&n);
        for (int i = 0; i < k; ++i) {
            s.Append(tw.Rotate(&n, rest + degrees, step).SetEase(Ease::InOutSine));
            s.Append(tw.Rotate(&n, rest - degrees, step).SetEase(Ease::InOutSine));
        }
        s.Append(tw.Rotate(&n, rest, step).SetEase(Ease::InOutSine));
        return s;
    };
}

}  // namespace AnimPresets

}  // namespace eng
