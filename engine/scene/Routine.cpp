#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {
namespace {
RoutineScheduler* g_current = nullptr;
uint64_t g_frame = 0;
// A wait shorter than this counts as elapsed (keeps 0.05 s at 60 fps at exactly 3 frames).
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("Routine", "a routine ended with an exception");
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

bool Routine::await_suspend(CoHandle parent) {
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s) return false;
    // The child shares its parent's owner; a stopped parent also stops the child (see Compact).
    RoutineId child = s->Start(s->RunningOwner(), std::move(*this));
    if (!s->IsRunning(child)) return false;  // finished synchronously: carry on at once
    auto& w = parent.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Child;
    w.child = child;
    w.setFrame = g_frame;
    return true;
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Seconds;
    w.remaining = seconds;
    w.setFrame = g_frame;
}
void WaitSecondsRealtime::await_suspend(Routine::CoHandle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::SecondsRealtime;
    w.remaining = seconds;
    w.setFrame = g_frame;
}
void WaitFrames::await_suspend(Routine::CoHandle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Frames;
    w.frames = frames < 1 ? 1 : frames;
    w.setFrame = g_frame;
}
void WaitEndOfFrame::await_suspend(Routine::CoHandle h) const noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::EndOfFrame;
    w.setFrame = g_frame;
}
void detail::SetUntilWait(Routine::CoHandle h, void* awaiter, bool (*test)(void*)) noexcept {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Until;
    w.until = awaiter;
    w.test = test;
    w.setFrame = g_frame;
}

RoutineScheduler::RoutineScheduler() : previous_(g_current) { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
    // Destroying a frame runs its locals' destructors, which may reach back into the scheduler
    // (stop or start routines): take the entries out first so nothing is destroyed twice.
    std::vector<Entry> left;
    left.swap(entries_);
    ++stepping_;
    for (auto& e : left)
        if (e.h) e.h.destroy();
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
    if (g_current == this) g_current = previous_;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
uint64_t RoutineScheduler::CurrentFrame() { return g_frame; }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.h = routine.Release();
    entries_.push_back(e);
    Resume(entries_.size() - 1);
    return e.id;
}

void RoutineScheduler::Resume(size_t index) {
    RoutineScheduler* saved = g_current;
    g_current = this;
    const RoutineId savedRunning = running_;
    running_ = entries_[index].id;
    Routine::CoHandle h = entries_[index].h;
    // The wait is over: forget it before the body runs on. A WaitUntil awaiter goes away with its
    // co_await expression, so nothing may point at it afterwards.
    auto& w = h.promise().wait;
    w = {};
    w.setFrame = g_frame;
    h.resume();
    running_ = savedRunning;
    g_current = saved;
    // entries_ may have grown while the routine ran; look it up again.
    if (h.done()) {
        for (auto& e : entries_)
            if (e.h == h) e.finished = anyFinished_ = true;
    }
    if (stepping_ == 0 && running_ == 0) Compact();
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (Entry* e = Find(id)) e->finished = anyFinished_ = true;
    if (stepping_ == 0 && running_ == 0) Compact();
}

void RoutineScheduler::StopOwner(const Component* owner) {
    if (!owner) return;
    bool any = false;
    for (auto& e : entries_)
        if (e.owner == owner && !e.finished) e.finished = any = anyFinished_ = true;
    if (any && stepping_ == 0 && running_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e.finished = anyFinished_ = true;
    if (stepping_ == 0 && running_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Entry* e = Find(id);
    return e && !e->finished;
}

Component* RoutineScheduler::RunningOwner() const {
    const Entry* e = Find(running_);
    return e ? e->owner : nullptr;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.finished ? 0 : 1;
    return n;
}

bool RoutineScheduler::Ready(Entry& e, float dt, float unscaledDt, uint64_t frame) {
    auto& w = e.h.promise().wait;
    const bool sameFrame = w.setFrame == frame;
    switch (w.kind) {
        case RoutineWait::Kind::None: return !sameFrame;
        case RoutineWait::Kind::Seconds:
            if (sameFrame) return false;
            w.remaining -= dt;
            return w.remaining <= kTimeEpsilon;
        case RoutineWait::Kind::SecondsRealtime:
            if (sameFrame) return false;
            w.remaining -= unscaledDt;
            return w.remaining <= kTimeEpsilon;
        case RoutineWait::Kind::Frames:
            if (sameFrame) return false;
            return --w.frames <= 0;
        case RoutineWait::Kind::EndOfFrame: return false;
        case RoutineWait::Kind::Until: return !sameFrame && (!w.test || w.test(w.until));
        case RoutineWait::Kind::Child: {
            const Entry* c = Find(w.child);
            return !c || c->finished;
        }
    }
    return false;
}

void RoutineScheduler::Step(float dt, float unscaledDt, uint64_t frame) {
    g_frame = frame;
    ++stepping_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].finished) continue;
        // A predicate may stop its own routine (or destroy its owner): then it does not run on.
        if (Ready(entries_[i], dt, unscaledDt, frame) && !entries_[i].finished) Resume(i);
    }
    --stepping_;
    if (stepping_ == 0 && running_ == 0) Compact();
}

void RoutineScheduler::StepEndOfFrame(uint64_t frame) {
    g_frame = frame;
    ++stepping_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].finished) continue;
        if (entries_[i].h.promise().wait.kind == RoutineWait::Kind::EndOfFrame) Resume(i);
    }
    --stepping_;
    if (stepping_ == 0 && running_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!anyFinished_) return;
    anyFinished_ = false;
    // A stopped parent takes the children it waits on with it.
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto& e : entries_) {
            if (!e.finished || e.h.done()) continue;
            auto& w = e.h.promise().wait;
            if (w.kind != RoutineWait::Kind::Child) continue;
            if (Entry* c = Find(w.child); c && !c->finished) {
                c->finished = true;
                changed = true;
            }
        }
    }
    // Destroying a frame runs the destructors of its locals, which may stop other routines: collect
    // first, then destroy.
    size_t keep = 0;
    std::vector<Routine::CoHandle>* doomed = nullptr;
    static thread_local std::vector<Routine::CoHandle> scratch;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].finished) {
            if (!doomed) doomed = &scratch;
            scratch.push_back(entries_[i].h);
        } else {
            entries_[keep++] = entries_[i];
        }
    }
    entries_.resize(keep);
    if (doomed) {
        std::vector<Routine::CoHandle> local;
        local.swap(scratch);
        ++stepping_;
        for (auto h : local) h.destroy();
        --stepping_;
        local.clear();
        if (scratch.empty()) scratch.swap(local);  // keep the capacity
    }
}

}  // namespace eng
