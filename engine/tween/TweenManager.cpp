#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace eng {

TweenManager& Tweens() { return Engine::Current()->tweens(); }

TweenHandle TweenManager::Add(std::shared_ptr<TweenBase> t) {
    t->createdFrame = Time::frameCount();
    tweens_.push_back(t);
    return TweenHandle(t);
}

template <class T>
TweenHandle TweenManager::MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration,
                                    Node* target) {
    auto t = std::make_shared<ValueTween<T>>();
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->endValue = to;
    t->duration = std::max(0.0f, duration);
    if (target) {
        t->target = target;
        t->hasTarget = true;
    }
    return Add(std::move(t));
}

TweenHandle TweenManager::Move(Node* n, Vec2 to, float duration) {
    return MakeValue<Vec2>([n] { return n->position(); }, [n](const Vec2& v) { n->SetPosition(v); }, to, duration, n);
}
TweenHandle TweenManager::LocalMove(Node* n, Vec2 to, float duration) {
    return MakeValue<Vec2>([n] { return n->anchoredPosition; }, [n](const Vec2& v) { n->anchoredPosition = v; }, to,
                           duration, n);
}
TweenHandle TweenManager::Scale(Node* n, Vec2 to, float duration) {
    return MakeValue<Vec2>([n] { return n->localScale; }, [n](const Vec2& v) { n->localScale = v; }, to, duration, n);
}
TweenHandle TweenManager::Rotate(Node* n, float toDeg, float duration) {
    return MakeValue<float>([n] { return n->rotation; }, [n](const float& v) { n->rotation = v; }, toDeg, duration, n);
}
TweenHandle TweenManager::Fade(Node* n, float to, float duration) {
    return MakeValue<float>([n] { return n->opacity; }, [n](const float& v) { n->opacity = v; }, to, duration, n);
}
TweenHandle TweenManager::Size(Node* n, Vec2 to, float duration) {
    return MakeValue<Vec2>([n] { return n->size(); }, [n](const Vec2& v) { n->SetSize(v); }, to, duration, n);
}
TweenHandle TweenManager::PunchScale(Node* n, Vec2 punch, float duration) {
    const Vec2 base = n->localScale;
    TweenHandle seq = MakeSequence();
    seq.SetTarget(n);
    seq.Append(Scale(n, base + punch, duration * 0.5f).SetEase(Ease::OutQuad));
    seq.Append(Scale(n, base, duration * 0.5f).SetEase(Ease::InQuad));
    return seq;
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(const float&)> setter, float to,
                             float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), to, duration, nullptr);
}
TweenHandle TweenManager::To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, Vec2 to,
                             float duration) {
    return MakeValue<Vec2>(std::move(getter), std::move(setter), to, duration, nullptr);
}
TweenHandle TweenManager::To(std::function<Color()> getter, std::function<void(const Color&)> setter, Color to,
                             float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), to, duration, nullptr);
}

TweenHandle TweenManager::MakeSequence() { return Add(std::make_shared<Sequence>()); }

TweenHandle TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
    TweenHandle s = MakeSequence();
    s.AppendInterval(seconds).AppendCallback(std::move(fn));
    return s;
}

int TweenManager::Kill(const Node* target, bool complete) {
    int n = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenBase* t = tweens_[i].get();
        if (t->killed || t->inSequence || !target || !t->Targets(target)) continue;
        if (complete) t->ForceComplete();
        t->killed = true;
        ++n;
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->killed = true;
}

bool TweenManager::IsTweening(const Node* target) const {
    for (auto& t : tweens_)
        if (!t->killed && !t->inSequence && t->playing && t->Targets(target)) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens_) n += (!t->killed && !t->inSequence) ? 1 : 0;
    return n;
}

void TweenManager::Update(float dt, float unscaledDt, uint64_t frame) {
    const size_t count = tweens_.size();  // tweens made by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        TweenBase* t = tweens_[i].get();
        if (t->killed || t->inSequence || t->createdFrame == frame) continue;
        t->Advance(t->unscaled ? unscaledDt : dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenBase>& t) { return t->killed || t->inSequence; });
}

}  // namespace eng
