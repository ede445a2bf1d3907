#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

// ------------------------------------------------------------------------------------------ TweenBase

double TweenBase::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

double TweenBase::TimelineDuration() const {
    if (loops < 0) return static_cast<double>(delay) + duration;
    return FullDuration();
}

bool TweenBase::TargetsAlive() const { return (!hasTarget || target) && (!hasLink || link); }

bool TweenBase::Targets(const Node* n) const { return hasTarget && target.Get() == n; }

void TweenBase::Goto(double pos) {
    const double full = FullDuration();
    pos = std::clamp(pos, 0.0, full);
    position = pos;
    if (pos < delay && !started) return;
    if (!started) {
        started = true;
        OnFirstStart();
    }
    const double local = std::max(0.0, pos - delay);
    int loopIndex = 0;
    float frac = 1;
    if (duration > 0 && loops >= 0 && delay == 0 && pos >= full) {
        // At the end (a finished part of a sequence is put there every frame): full is duration * loops,
        // exact for a float duration, so local / duration is exactly loops.
        loopIndex = loops - 1;
    } else if (duration > 0) {
        const double q = local / duration;
        const double fl = q < 1 ? 0.0 : std::floor(q);  // local is never negative
        loopIndex = fl > 1e9 ? 1000000000 : static_cast<int>(fl);
        frac = static_cast<float>(q - fl);
        if (loops >= 0 && loopIndex >= loops) {
            loopIndex = loops - 1;
            frac = 1;
        }
    } else {
        loopIndex = loops < 0 ? 0 : std::max(0, loops - 1);
    }
    const int previous = lastLoop;
    lastLoop = loopIndex;
    float t = frac;
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) t = 1 - frac;
    Render(loopIndex, t);
    if (onStepComplete && previous >= 0 && loopIndex > previous) {
        const int n = std::min(loopIndex - previous, 1000);
        for (int i = 0; i < n; ++i) onStepComplete();
    }
    const bool atEnd = loops >= 0 && pos >= full;
    if (atEnd && !backwards && !completeFired) {
        completeFired = true;
        if (onStepComplete && loops >= 0) onStepComplete();
        if (onComplete) RunOnComplete();
    }
}

void TweenBase::RunOnComplete() {
    // Moved out rather than copied (a copy of a large capture takes memory) since the callback may
    // replace itself; put back for a replay unless it did.
    const uint32_t set = onCompleteSet;
    std::function<void()> cb;
    cb.swap(onComplete);
    cb();
    if (onCompleteSet == set) onComplete.swap(cb);
}

void TweenBase::Advance(float dt) {
    if (killed || !playing) return;
    if (!TargetsAlive()) {
        killed = true;
        return;
    }
    double np = position + (backwards ? -static_cast<double>(dt) : static_cast<double>(dt));
    np = std::max(0.0, np);
    if (loops >= 0) np = std::min(np, FullDuration());
    const uint32_t gen = generation;
    Goto(np);
    if (gen != generation || killed) return;  // restarted or killed by a callback
    const bool done = backwards ? np <= 0 : (loops >= 0 && np >= FullDuration());
    if (done) {
        playing = false;
        if (!backwards && autoKill) killed = true;
    }
}

void TweenBase::Rewind() {
    position = 0;
    lastLoop = -1;
    completeFired = false;
}

void TweenBase::Restart() {
    if (killed) return;
    ++generation;
    Rewind();
    backwards = false;
    playing = true;
    if (started) Goto(0);
}

void TweenBase::ForceComplete() {
    if (killed) return;
    if (!TargetsAlive()) {
        killed = true;
        return;
    }
    backwards = false;
    if (loops >= 0) {
        Goto(FullDuration());
        return;
    }
    Goto(static_cast<double>(delay) + static_cast<double>(duration) * (std::max(lastLoop, 0) + 1) - 1e-9);
    Render(std::max(lastLoop, 0), loopType == LoopType::Yoyo && (std::max(lastLoop, 0) % 2) == 1 ? 0.0f : 1.0f);
    if (onComplete) RunOnComplete();
}

// ------------------------------------------------------------------------------------------- Sequence

void Sequence::Adopt(const std::shared_ptr<TweenBase>& t) {
    t->inSequence = true;
    t->playing = true;
    t->backwards = false;
}

void Sequence::Recompute() {
    double end = minDuration_;
    for (auto& it : items_) end = std::max(end, it.at + (it.tween ? it.tween->TimelineDuration() : 0.0));
    duration = static_cast<float>(end);
}

void Sequence::Append(std::shared_ptr<TweenBase> t) {
    if (!t || t.get() == this || t->inSequence) return;
    Adopt(t);
    lastStart_ = duration;
    items_.push_back({lastStart_, std::move(t), nullptr});
    Recompute();
}

void Sequence::Join(std::shared_ptr<TweenBase> t) {
    if (!t || t.get() == this || t->inSequence) return;
    Adopt(t);
    items_.push_back({lastStart_, std::move(t), nullptr});
    Recompute();
}

void Sequence::Insert(double at, std::shared_ptr<TweenBase> t) {
    if (!t || t.get() == this || t->inSequence) return;
    Adopt(t);
    items_.push_back({std::max(0.0, at), std::move(t), nullptr});
    Recompute();
}

void Sequence::AppendInterval(double seconds) {
    lastStart_ = duration;
    minDuration_ = static_cast<double>(duration) + std::max(0.0, seconds);
    Recompute();
}

void Sequence::AppendCallback(std::function<void()> fn) { items_.push_back({duration, nullptr, std::move(fn)}); }

void Sequence::InsertCallback(double at, std::function<void()> fn) {
    items_.push_back({std::max(0.0, at), nullptr, std::move(fn)});
    minDuration_ = std::max(minDuration_, at);
    Recompute();
}

bool Sequence::TargetsAlive() const {
    if (!TweenBase::TargetsAlive()) return false;
    for (auto& it : items_)
        if (it.tween && !it.tween->TargetsAlive()) return false;
    return true;
}

bool Sequence::Targets(const Node* n) const {
    if (TweenBase::Targets(n)) return true;
    for (auto& it : items_)
        if (it.tween && it.tween->Targets(n)) return true;
    return false;
}

void Sequence::Rewind() {
    TweenBase::Rewind();
    renderedLoop_ = -1;
    prevLocal_ = -1;
    for (auto& it : items_)
        if (it.tween) it.tween->Rewind();
}

void Sequence::RenderAt(double local, bool callbacks) {
    const bool forward = local >= prevLocal_;
    const size_t n = items_.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = forward ? k : n - 1 - k;
        if (i >= items_.size()) continue;
        Item& it = items_[i];
        if (it.tween) {
            TweenBase* t = it.tween.get();
            const double childLocal = local - it.at;
            if (childLocal >= 0 || t->started) t->Goto(std::clamp(childLocal, 0.0, t->TimelineDuration()));
        } else if (callbacks && forward && it.callback && prevLocal_ < it.at && it.at <= local) {
            auto cb = it.callback;
            cb();
        }
    }
    prevLocal_ = local;
}

void Sequence::Render(int loopIndex, float t) {
    const double len = duration;
    const bool reversed = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    if (loopIndex != renderedLoop_) {
        if (renderedLoop_ >= 0) {
            const bool prevReversed = loopType == LoopType::Yoyo && (renderedLoop_ % 2) == 1;
            RenderAt(prevReversed ? 0.0 : len, !prevReversed);
            if (loopType != LoopType::Yoyo)
                for (auto& it : items_)
                    if (it.tween) it.tween->Rewind();
        }
        renderedLoop_ = loopIndex;
        prevLocal_ = reversed ? len : -1;
    }
    RenderAt(EaseValue(ease, t) * len, !reversed);
}

// ---------------------------------------------------------------------------------------- TweenHandle

TweenBase* TweenHandle::get() const {
    auto s = t_.lock();
    return s && !s->killed ? s.get() : nullptr;
}

#define FM_WITH(t) \
    if (TweenBase* t = get())
TweenHandle& TweenHandle::SetEase(Ease e) {
    FM_WITH(t) t->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    FM_WITH(t) t->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    FM_WITH(t) {
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    FM_WITH(t) t->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    FM_WITH(t) t->autoKill = autoKill;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    FM_WITH(t) {
        t->onComplete = std::move(fn);
        ++t->onCompleteSet;
    }
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    FM_WITH(t) t->onStepComplete = std::move(fn);
    return *this;
}

namespace {
template <class T>
bool MakeFrom(TweenBase* t) {
    if (auto* v = dynamic_cast<ValueTween<T>*>(t)) {
        if (v->started || v->isFrom) return true;
        v->isFrom = true;
        if (v->TargetsAlive()) {
            v->fromTarget = v->getter();
            v->fromApplied = true;
            v->setter(v->relative ? ValueTween<T>::Sum(v->fromTarget, v->endValue) : v->endValue);
        }
        return true;
    }
    return false;
}
template <class T>
bool MakeRelative(TweenBase* t, bool r) {
    if (auto* v = dynamic_cast<ValueTween<T>*>(t)) {
        v->relative = r;
        return true;
    }
    return false;
}
}  // namespace

TweenHandle& TweenHandle::From() {
    FM_WITH(t) {
        if (!MakeFrom<float>(t) && !MakeFrom<Vec2>(t) && !MakeFrom<Color>(t)) Log::Warn("Tween", "From() needs a value tween");
    }
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    FM_WITH(t) {
        if (!MakeRelative<float>(t, relative) && !MakeRelative<Vec2>(t, relative) && !MakeRelative<Color>(t, relative))
            Log::Warn("Tween", "SetRelative() needs a value tween");
    }
    return *this;
}
TweenHandle& TweenHandle::SetTarget(Node* n) {
    FM_WITH(t) {
        t->target = n;
        t->hasTarget = n != nullptr;
    }
    return *this;
}
TweenHandle& TweenHandle::SetLink(Node* n) {
    FM_WITH(t) {
        t->link = n;
        t->hasLink = n != nullptr;
    }
    return *this;
}

#define FM_SEQ(s)                                                     \
    auto* s = dynamic_cast<Sequence*>(get());                         \
    if (!s) {                                                         \
        if (get()) Log::Warn("Tween", "not a sequence");              \
        return *this;                                                 \
    }
TweenHandle& TweenHandle::Append(const TweenHandle& other) {
    FM_SEQ(s) s->Append(other.lock());
    return *this;
}
TweenHandle& TweenHandle::Join(const TweenHandle& other) {
    FM_SEQ(s) s->Join(other.lock());
    return *this;
}
TweenHandle& TweenHandle::Insert(float at, const TweenHandle& other) {
    FM_SEQ(s) s->Insert(at, other.lock());
    return *this;
}
TweenHandle& TweenHandle::AppendInterval(float seconds) {
    FM_SEQ(s) s->AppendInterval(seconds);
    return *this;
}
TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
    FM_SEQ(s) s->AppendCallback(std::move(fn));
    return *this;
}
TweenHandle& TweenHandle::InsertCallback(float at, std::function<void()> fn) {
    FM_SEQ(s) s->InsertCallback(at, std::move(fn));
    return *this;
}
#undef FM_SEQ

void TweenHandle::Kill(bool complete) {
    FM_WITH(t) {
        if (t->inSequence) return;  // a sequence owns its children
        if (complete) t->ForceComplete();
        t->killed = true;
    }
}
void TweenHandle::Complete() {
    FM_WITH(t) {
        t->ForceComplete();
        t->playing = false;
        if (t->autoKill) t->killed = true;
    }
}
void TweenHandle::Restart() {
    FM_WITH(t) t->Restart();
}
void TweenHandle::PlayForward() {
    FM_WITH(t) {
        t->backwards = false;
        t->playing = t->loops < 0 || t->position < t->FullDuration();
    }
}
void TweenHandle::PlayBackwards() {
    FM_WITH(t) {
        t->backwards = true;
        t->completeFired = false;
        t->playing = t->position > 0;
    }
}
void TweenHandle::Pause() {
    FM_WITH(t) t->playing = false;
}
void TweenHandle::Play() {
    FM_WITH(t) t->playing = true;
}
void TweenHandle::Goto(float seconds) {
    FM_WITH(t) if (t->TargetsAlive()) t->Goto(seconds);
}
#undef FM_WITH

bool TweenHandle::IsActive() const { return get() != nullptr; }
bool TweenHandle::IsPlaying() const {
    TweenBase* t = get();
    return t && t->playing;
}
bool TweenHandle::IsComplete() const {
    TweenBase* t = get();
    return t && t->completeFired;
}
float TweenHandle::Elapsed() const {
    TweenBase* t = get();
    return t ? static_cast<float>(t->position) : 0.0f;
}
float TweenHandle::Duration() const {
    TweenBase* t = get();
    return t ? t->duration : 0.0f;
}

}  // namespace eng
