#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   eng::Routine Blink() {
//       for (;;) { co_await eng::WaitSeconds(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await, then resumes in the routines step of later frames
// (WaitEndOfFrame: in the end-of-frame step of the same frame). It ends when its body returns, when it
// is stopped, or with its owner: destroyed, or its node deactivated. A routine may co_await another
// Routine, which then runs to its end before the caller continues.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Component;
using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind : uint8_t { None, Seconds, SecondsRealtime, Frames, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    float remaining = 0;
    int frames = 0;
    // Until: the WaitUntil awaiter in the routine's frame and how to ask it. Both only while the
    // routine is suspended on it; cleared when it resumes.
    void* until = nullptr;
    bool (*test)(void*) = nullptr;
    RoutineId child = 0;
    uint64_t setFrame = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    CoHandle Release() {
        CoHandle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await on a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(CoHandle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(CoHandle h) : h_(h) {}
    CoHandle h_;
};

// Scaled game time.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
// Real time: keeps running while the time scale is 0.
struct WaitSecondsRealtime {
    float seconds;
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes in the routines step n frames later (1 = next frame).
struct WaitFrames {
    int frames;
    explicit WaitFrames(int n = 1) : frames(n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes in this frame's end-of-frame step, after every update, routine and tween.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
namespace detail {
void SetUntilWait(Routine::CoHandle h, void* awaiter, bool (*test)(void*)) noexcept;
}

// Checked once a frame from the next frame on; resumes in the first routines step where it holds.
//
// The predicate stays in the awaiter, which lives in the routine's frame for the whole wait, and it
// is only called while the routine is suspended right here: every local and parameter of the
// routine is alive then, so capture them by reference.
//
//   std::shared_ptr<SceneLoadOp> op = engine().LoadSceneAdditive(name);
//   co_await eng::WaitUntil([&op] { return op->isDone || op->failed; });
//
// A lambda written inside the co_await must not own anything (no by-value std::shared_ptr,
// std::string, std::function...): GCC 12 runs the destructor of such a temporary twice when the
// expression holds a co_await, which releases a shared_ptr once too often. This is refused at
// compile time; a named lambda (declared before the co_await and passed by name) may own state.
template <class Pred>
struct WaitUntil {
    static_assert(std::is_invocable_r_v<bool, std::remove_reference_t<Pred>&>,
                  "WaitUntil needs a predicate callable as bool()");
    static_assert(std::is_lvalue_reference_v<Pred> || std::is_trivially_destructible_v<Pred>,
                  "a WaitUntil predicate written in the co_await must not own anything: capture by "
                  "reference, or name the lambda before the co_await");
    Pred pred;
    explicit WaitUntil(Pred&& p) : pred(std::forward<Pred>(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) noexcept { detail::SetUntilWait(h, this, &Test); }
    void await_resume() const noexcept {}

private:
    static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->pred()); }
};
// An lvalue predicate is referred to, not copied; a temporary one is kept in the awaiter.
template <class F>
WaitUntil(F&&) -> WaitUntil<F>;

// Owns every running routine; the engine steps it.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwner(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    size_t Count() const;
    // Owner of the routine now executing (null outside a routine).
    Component* RunningOwner() const;

    // The routines step of the frame loop.
    void Step(float dt, float unscaledDt, uint64_t frame);
    // The end-of-frame step: resumes WaitEndOfFrame routines, then frees finished and stopped ones.
    void StepEndOfFrame(uint64_t frame);

    static RoutineScheduler* Current();
    static uint64_t CurrentFrame();

private:
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        Routine::CoHandle h;
        bool finished = false;  // body returned or stopped; frame freed at the next compaction
    };
    void Resume(size_t index);
    bool Ready(Entry& e, float dt, float unscaledDt, uint64_t frame);
    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    void Compact();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    RoutineId running_ = 0;
    int stepping_ = 0;
    bool anyFinished_ = false;  // an entry is finished: the next compaction has work to do
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace eng
