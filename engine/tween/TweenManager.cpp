#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace eng {

TweenManager& Tweens() { return Engine::Current()->tweens(); }

namespace {

// Tweens come and go all the time (the idle hint, a bounce, a gift's path): the memory of one that has
// gone is kept on a free list of its size and taken from there by the next, so a warm game makes tweens
// without the heap. The lists outlive every engine: a handle may keep a tween's count after its engine.
class TweenBlocks {
public:
    static void* Take(size_t bytes) {
        Lists& l = L();
        std::lock_guard<std::mutex> lock(l.mutex);
        for (auto& [size, head] : l.free)
            if (size == bytes && head != nullptr) {
                Block* b = head;
                head = b->next;
                return b;
            }
        return ::operator new(std::max(bytes, sizeof(Block)));
    }
    static void Give(void* p, size_t bytes) {
        Lists& l = L();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = std::find_if(l.free.begin(), l.free.end(), [bytes](const auto& e) { return e.first == bytes; });
        if (it == l.free.end()) it = l.free.insert(l.free.end(), {bytes, nullptr});
        auto* b = static_cast<Block*>(p);
        b->next = it->second;
        it->second = b;
    }

private:
    struct Block {
        Block* next;
    };
    struct Lists {
        std::mutex mutex;
        std::vector<std::pair<size_t, Block*>> free;  // one list per block size (a handful)
    };
    static Lists& L() {
        static Lists* lists = new Lists;
        return *lists;
    }
};

template <class T>
struct TweenAllocator {
    using value_type = T;
    TweenAllocator() = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(TweenBlocks::Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { TweenBlocks::Give(p, n * sizeof(T)); }
    friend bool operator==(const TweenAllocator&, const TweenAllocator&) { return true; }
};

}  // namespace

TweenHandle TweenManager::Add(std::shared_ptr<TweenBase> t) {
    t->createdFrame = Time::frameCount();
    tweens_.push_back(t);
    return TweenHandle(t);
}

template <class T>
TweenHandle TweenManager::MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration,
                                    Node* target) {
    auto t = std::allocate_shared<ValueTween<T>>(TweenAllocator<ValueTween<T>>());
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

TweenHandle TweenManager::MakeSequence() { return Add(std::allocate_shared<Sequence>(TweenAllocator<Sequence>())); }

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
        // A paused tween, or a kept one that has ended (an animator's bounce), waits for a Play or Restart.
        if (!t->playing || t->killed || t->inSequence || t->createdFrame == frame) continue;
        t->Advance(t->unscaled ? unscaledDt : dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenBase>& t) { return t->killed || t->inSequence; });
}

}  // namespace eng
