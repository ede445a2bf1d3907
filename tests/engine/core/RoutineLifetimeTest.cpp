// What a WaitUntil predicate refers to must be released exactly once, whichever way its routine ends.
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestUtil.h"

using namespace eng;

namespace {

// Shared state a routine keeps alive while it waits; the count shows a double release even without
// the address sanitizer.
struct Gate {
    static inline int alive = 0;
    bool open = false;
    Gate() { ++alive; }
    ~Gate() { --alive; }
};

// How the predicate reaches the gate.
enum class Form {
    ByReference,  // captures the routine's parameter by reference
    NamedOwner,   // a named lambda holding its own copy of the shared_ptr
    Nested,       // the wait sits in a child routine that the owner's routine co_awaits
};
enum class End { Normally, Stopped, OwnerDestroyed, OwnerDeactivated, StopAll, EngineGone };

class Waiter : public Component {
public:
    // Outlives the component, which a destroyed owner takes with it.
    explicit Waiter(std::vector<std::string>* log) : log_(*log) {}

    Routine Wait(std::shared_ptr<Gate> gate) {
        co_await WaitUntil([&gate] { return gate->open; });
        log_.push_back("opened");
    }
    Routine WaitNamed(std::shared_ptr<Gate> gate) {
        auto isOpen = [gate] { return gate->open; };
        gate.reset();  // the predicate is now the frame's only owner
        co_await WaitUntil(isOpen);
        log_.push_back("opened");
    }
    Routine Parent(std::shared_ptr<Gate> gate) {
        co_await Wait(gate);
        log_.push_back("parent done");
    }
    Routine Make(Form form, const std::shared_ptr<Gate>& gate) {
        switch (form) {
            case Form::ByReference: return Wait(gate);
            case Form::NamedOwner: return WaitNamed(gate);
            case Form::Nested: return Parent(gate);
        }
        return {};
    }
    // The routine owns the gate; the caller only watches it.
    Routine WaitOnOwnGate(std::weak_ptr<Gate>* out) {
        auto gate = std::make_shared<Gate>();
        *out = gate;
        co_await WaitUntil([&gate] { return gate->open; });
        log_.push_back("own gate opened");
    }
    // A predicate that ends its own routine while it is asked.
    Routine EndsItself(int* asked, bool destroyOwner) {
        co_await WaitUntil([&] {
            ++*asked;
            if (destroyOwner)
                engine().Destroy(node());
            else
                StopAllRoutines();
            return true;
        });
        log_.push_back("ran on");
    }

private:
    std::vector<std::string>& log_;
};

struct Fixture {
    std::vector<std::string> log;
    Engine e;
    Node* node = e.CreateNode("Waiter");
    Waiter* w = node->AddComponent<Waiter>(&log);
    Fixture() { e.Step(1.0f / 60); }
};

}  // namespace

TEST(RoutineLifetime, SharedStateOfAWaitIsReleasedOnceHoweverTheRoutineEnds) {
    for (Form form : {Form::ByReference, Form::NamedOwner, Form::Nested}) {
        for (End end : {End::Normally, End::Stopped, End::OwnerDestroyed, End::OwnerDeactivated, End::StopAll,
                        End::EngineGone}) {
            SCOPED_TRACE("form " + std::to_string(static_cast<int>(form)) + ", end " +
                         std::to_string(static_cast<int>(end)));
            Gate::alive = 0;
            auto gate = std::make_shared<Gate>();
            auto f = std::make_unique<Fixture>();
            const RoutineId id = f->w->StartRoutine(f->w->Make(form, gate));
            f->e.StepFixed(3);
            EXPECT_GT(gate.use_count(), 1) << "the waiting routine holds the gate";
            EXPECT_TRUE(f->log.empty());
            switch (end) {
                case End::Normally: gate->open = true; break;
                case End::Stopped: f->w->StopRoutine(id); break;
                case End::OwnerDestroyed: f->e.Destroy(f->node); break;
                case End::OwnerDeactivated: f->node->SetActive(false); break;
                case End::StopAll: f->w->StopAllRoutines(); break;
                case End::EngineGone: f.reset(); break;
            }
            if (f) {
                f->e.StepFixed(3);
                EXPECT_EQ(f->e.routines().Count(), 0u);
                std::vector<std::string> expected;
                if (end == End::Normally) expected.push_back("opened");
                if (end == End::Normally && form == Form::Nested) expected.push_back("parent done");
                EXPECT_EQ(f->log, expected);
            }
            EXPECT_EQ(gate.use_count(), 1) << "the ended routine still holds the gate";
            f.reset();
            EXPECT_EQ(gate.use_count(), 1);
            EXPECT_EQ(Gate::alive, 1);
        }
    }
}

TEST(RoutineLifetime, StateOwnedByTheRoutineIsFreedOnceWithItsFrame) {
    for (End end : {End::Normally, End::Stopped, End::OwnerDestroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        Gate::alive = 0;
        Fixture f;
        std::weak_ptr<Gate> seen;
        f.w->StartRoutine(f.w->WaitOnOwnGate(&seen));
        f.e.StepFixed(2);
        ASSERT_FALSE(seen.expired());
        if (end == End::Normally) seen.lock()->open = true;
        if (end == End::Stopped) f.w->StopAllRoutines();
        if (end == End::OwnerDestroyed) f.e.Destroy(f.node);
        f.e.StepFixed(2);
        EXPECT_TRUE(seen.expired());
        EXPECT_EQ(Gate::alive, 0);
        EXPECT_EQ(f.log.size(), end == End::Normally ? 1u : 0u);
    }
}

TEST(RoutineLifetime, PredicateThatEndsItsRoutineDoesNotResumeIt) {
    for (bool destroyOwner : {false, true}) {
        SCOPED_TRACE(destroyOwner ? "destroys its owner" : "stops its routine");
        Fixture f;
        int asked = 0;
        f.w->StartRoutine(f.w->EndsItself(&asked, destroyOwner));
        f.e.StepFixed(3);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(f.log.empty());
        EXPECT_EQ(f.e.routines().Count(), 0u);
    }
}
