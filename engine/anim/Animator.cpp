#include "engine/anim/Animator.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

void ClearStarted(TweenBase& t) {
    t.started = false;
    if (auto* s = dynamic_cast<Sequence*>(&t))
        for (const Sequence::Item& it : s->items())
            if (it.tween) ClearStarted(*it.tween);
}

// Puts a kept tween back where a freshly made one stands: at its start and not yet started (its start
// values are read again on its first step), playing forward, and first moving in the next frame.
void Rearm(TweenBase& t) {
    t.Rewind();
    ClearStarted(t);
    t.playing = true;
    t.backwards = false;
    t.hasLink = false;
    t.link = {};
    ++t.generation;
    t.createdFrame = Time::frameCount();
}

// A kept tween waits paused for its next trigger. Its link points at nothing meanwhile, so completing
// the node's tweens (TweenManager::Kill with complete) drops it without moving the node, as it would
// find nothing of a one-off tween that had been stopped. Kept presets do not set a link of their own.
void Park(TweenBase& t) {
    t.playing = false;
    t.hasLink = true;
    t.link = {};
}

Animator::Preset Kept(std::function<TweenHandle(Node&)> build, std::function<void(Node&)> prepare = nullptr) {
    Animator::Preset p;
    p.build = std::move(build);
    p.prepare = std::move(prepare);
    p.reusable = true;
    return p;
}

}  // namespace

void Animator::AddTrigger(std::string name, Preset preset) {
    if (Param* p = FindParam(name)) {
        Forget(p->onTween);
        Forget(p->offTween);
        p->isBool = false;
        p->on = std::move(preset);
        p->off = nullptr;
        return;
    }
    params_.push_back({std::move(name), false, false, std::move(preset), nullptr, {}, {}});
}

void Animator::AddBool(std::string name, Preset onTrue, Preset onFalse) {
    if (Param* p = FindParam(name)) {
        Forget(p->onTween);
        Forget(p->offTween);
        p->isBool = true;
        p->on = std::move(onTrue);
        p->off = std::move(onFalse);
        return;
    }
    params_.push_back({std::move(name), true, false, std::move(onTrue), std::move(onFalse), {}, {}});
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

// A kept tween no longer wanted: one still playing ends as a one-off would, any other goes now.
void Animator::Forget(TweenHandle& kept) {
    if (TweenBase* t = kept.get()) {
        if (currentKept_ && t == current_.get()) {
            t->autoKill = true;
            currentKept_ = false;
        } else {
            kept.Kill();
        }
    }
    kept = {};
}

void Animator::Stop() {
    if (TweenBase* t = current_.get()) {
        if (currentKept_) {
            // Playing or cut short: a one-off tween would still be alive, and the pose goes back to rest.
            const bool running = t->playing || t->position < t->FullDuration();
            Park(*t);
            if (running) RestorePose();
        } else {
            current_.Kill();
            RestorePose();
        }
    }
    current_ = {};
    currentKept_ = false;
}

void Animator::Play(const Preset& p, size_t paramIndex, bool on, std::string_view name) {
    if (!p || !node()->activeInHierarchy()) return;
    Stop();
    CapturePose();
    RestorePose();
    Node& n = *node();
    TweenHandle* slot = nullptr;
    if (p.reusable && paramIndex < params_.size()) slot = on ? &params_[paramIndex].onTween : &params_[paramIndex].offTween;
    if (TweenBase* kept = slot ? slot->get() : nullptr) {
        Rearm(*kept);
        current_ = *slot;
    } else {
        current_ = p.build(n);
        // The build may have added parameters: find the slot again.
        if (p.reusable && current_.IsActive() && paramIndex < params_.size()) {
            current_.SetAutoKill(false);
            (on ? params_[paramIndex].onTween : params_[paramIndex].offTween) = current_;
        }
    }
    currentKept_ = p.reusable && current_.IsActive() && paramIndex < params_.size();
    if (p.prepare) p.prepare(n);
    lastPlayed_.assign(name.data(), name.size());
    ++playCount_;
}

bool Animator::SetTrigger(std::string_view name) {
    Param* p = FindParam(name);
    if (!p) {
        Log::Warn("Animator", "\"" + node()->name + "\" has no trigger \"" + std::string(name) + "\"");
        return false;
    }
    const Preset preset = p->on;  // the preset may change the parameter list
    Play(preset, static_cast<size_t>(p - params_.data()), true, name);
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
    const Preset preset = value ? p->on : p->off;
    if (preset)
        Play(preset, static_cast<size_t>(p - params_.data()), value, name);
    else
        Stop();
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->value;
}

void Animator::OnDisable() { Stop(); }

void Animator::OnDestroy() {
    Stop();
    for (Param& p : params_) {
        p.onTween.Kill();
        p.offTween.Kill();
    }
}

namespace AnimPresets {

Animator::Preset ScalePunch(float amount, float duration) {
    return Kept([=](Node& n) { return n.engine().tweens().PunchScale(&n, {amount, amount}, duration); });
}

Animator::Preset Pulse(float to, float period) {
    return Kept([=](Node& n) {
        return n.engine().tweens().Scale(&n, n.localScale * to, period * 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    });
}

Animator::Preset PopIn(float duration) {
    // Built towards the rest scale; every play then starts it from nothing.
    return Kept([=](Node& n) { return n.engine().tweens().Scale(&n, n.localScale, duration).SetEase(Ease::OutBack); },
                [](Node& n) { n.localScale = {0, 0}; });
}

Animator::Preset FloatUp(float distance, float duration) {
    return Kept([=](Node& n) {
        TweenManager& tw = n.engine().tweens();
        TweenHandle s = tw.MakeSequence();
        s.SetTarget(&n);
        s.Append(tw.LocalMove(&n, n.anchoredPosition + Vec2{0, -distance}, duration).SetEase(Ease::OutCubic));
        s.Join(tw.Fade(&n, 0, duration).SetEase(Ease::InQuad));
        return s;
    });
}

Animator::Preset FadeTo(float opacity, float duration) {
    return Kept([=](Node& n) { return n.engine().tweens().Fade(&n, opacity, duration).SetEase(Ease::Linear); });
}

Animator::Preset Shake(float degrees, float duration, int times) {
    return Kept([=](Node& n) {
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
    });
}

}  // namespace AnimPresets

}  // namespace eng
