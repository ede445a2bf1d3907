#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestUtil.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenManager.h"

using namespace eng;

namespace {
constexpr float kStep = 0.1f;

// Runs frames of kStep until `seconds` of tween time have passed (the tween moves from the frame after
// its creation).
void Advance(Engine& e, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) e.Step(kStep);
}
}  // namespace

TEST(Tweens, EasesAtChosenTimes) {
    struct Case {
        Ease ease;
        float at;  // fraction of a 1 s tween from 0 to 100
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 30},       {Ease::InQuad, 0.5f, 25},      {Ease::OutQuad, 0.5f, 75},
        {Ease::InOutQuad, 0.3f, 18},    {Ease::InCubic, 0.5f, 12.5f},  {Ease::OutCubic, 0.5f, 87.5f},
        {Ease::InOutCubic, 0.7f, 89.2f}, {Ease::InSine, 0.5f, 29.2893f}, {Ease::OutSine, 0.5f, 70.7107f},
        {Ease::InOutSine, 0.5f, 50},    {Ease::InBack, 0.5f, -8.7698f}, {Ease::OutBack, 0.5f, 108.7698f},
        {Ease::InOutBack, 0.5f, 50},    {Ease::OutBounce, 0.5f, 76.5625f}, {Ease::Linear, 1.0f, 100},
        {Ease::OutBack, 1.0f, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        SCOPED_TRACE(c.at);
        Engine e;
        float v = 0;
        e.tweens().To([&] { return v; }, [&](const float& x) { v = x; }, 100.0f, 1.0f).SetEase(c.ease);
        Advance(e, c.at);
        EXPECT_NEAR(v, c.expected, 1e-2f);
    }
}

TEST(Tweens, LoopKindsAtChosenTimes) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at;
        float expected;
        bool completed;
    };
    // 0 -> 10 over 1 s, linear.
    const Case cases[] = {
        {"restart mid second loop", 3, LoopType::Restart, 1.5f, 5, false},
        {"restart ends at the end", 2, LoopType::Restart, 2.5f, 10, true},
        {"yoyo comes back", 2, LoopType::Yoyo, 1.3f, 7, false},
        {"yoyo ends at the start", 2, LoopType::Yoyo, 2.0f, 0, true},
        {"incremental keeps adding", 3, LoopType::Incremental, 2.5f, 25, false},
        {"incremental end", 3, LoopType::Incremental, 3.0f, 30, true},
        {"forever restart", -1, LoopType::Restart, 7.4f, 4, false},
        {"forever yoyo", -1, LoopType::Yoyo, 7.4f, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        float v = 0;
        bool done = false;
        e.tweens()
            .To([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { done = true; });
        Advance(e, c.at);
        EXPECT_NEAR(v, c.expected, 1e-3f);
        EXPECT_EQ(done, c.completed);
    }
}

TEST(Tweens, DelayUnscaledTimeAndStartValueReadAfterTheDelay) {
    Engine e;
    Node* n = e.CreateNode("N");
    TweenHandle t = e.tweens().LocalMove(n, {100, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(e, 0.3f);
    n->anchoredPosition = {50, 0};  // moved during the delay: the tween starts from here
    Advance(e, 0.7f);                    // 0.5 s into the tween
    EXPECT_NEAR(n->anchoredPosition.x, 75, 1e-3f);

    Node* m = e.CreateNode("M");
    Time::SetTimeScale(0);
    e.tweens().Scale(m, 2.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
    e.tweens().Rotate(m, 90, 1.0f).SetEase(Ease::Linear);
    Advance(e, 0.5f);
    Time::SetTimeScale(1);
    EXPECT_NEAR(m->localScale.x, 1.5f, 1e-3f);
    EXPECT_NEAR(m->rotation, 0, 1e-6f);
}

TEST(Tweens, SequenceAppendJoinInsertIntervalAndCallbacks) {
    Engine e;
    Node* n = e.CreateNode("N");
    std::vector<std::string> calls;
    TweenManager& tw = e.tweens();
    TweenHandle s = tw.MakeSequence();
    s.Append(tw.LocalMove(n, {10, 0}, 1.0f).SetEase(Ease::Linear))                // 0..1
        .Join(tw.Scale(n, 3.0f, 0.5f).SetEase(Ease::Linear))                     // 0..0.5
        .AppendCallback([&] { calls.push_back("after-move"); })                  // 1
        .AppendInterval(0.5f)                                                    // 1..1.5
        .Append(tw.Fade(n, 0.0f, 1.0f).SetEase(Ease::Linear))                    // 1.5..2.5
        .Insert(0.2f, tw.Rotate(n, 10, 0.2f).SetEase(Ease::Linear))              // 0.2..0.4
        .OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Advance(e, 0.3f);
    EXPECT_NEAR(n->anchoredPosition.x, 3, 1e-3f);
    EXPECT_NEAR(n->localScale.x, 2.2f, 1e-3f);
    EXPECT_NEAR(n->rotation, 5, 1e-3f);
    Advance(e, 0.9f);  // 1.2
    EXPECT_NEAR(n->anchoredPosition.x, 10, 1e-3f);
    EXPECT_NEAR(n->localScale.x, 3, 1e-3f);
    EXPECT_NEAR(n->opacity, 1, 1e-6f);
    EXPECT_EQ(calls, std::vector<std::string>{"after-move"});
    Advance(e, 0.8f);  // 2.0
    EXPECT_NEAR(n->opacity, 0.5f, 1e-3f);
    Advance(e, 1.0f);
    EXPECT_NEAR(n->opacity, 0, 1e-6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"after-move", "done"}));
    EXPECT_FALSE(s.IsActive());  // auto-killed
}

TEST(Tweens, KillByTargetWithAndWithoutCompletion) {
    Engine e;
    Node* n = e.CreateNode("N");
    int completes = 0;
    e.tweens().Scale(n, 2.0f, 1.0f).OnComplete([&] { ++completes; });
    TweenHandle seq = e.tweens().MakeSequence();
    seq.Append(e.tweens().Rotate(n, 90, 1.0f));
    Advance(e, 0.2f);
    EXPECT_EQ(e.tweens().Kill(n), 2);
    Advance(e, 1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_LT(n->localScale.x, 2.0f);

    e.tweens().Scale(n, 4.0f, 1.0f).OnComplete([&] { ++completes; });
    EXPECT_EQ(e.tweens().Kill(n, true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(n->localScale.x, 4.0f);
}

TEST(Tweens, DestroyedTargetDiesWithoutCallbacksEvenMidSequence) {
    Engine e;
    Node* a = e.CreateNode("A");
    Node* b = e.CreateNode("B");
    int calls = 0;
    e.tweens().Scale(a, 2.0f, 0.5f).OnComplete([&] { ++calls; });
    TweenHandle s = e.tweens().MakeSequence();
    s.Append(e.tweens().Fade(a, 0, 0.5f)).Append(e.tweens().Fade(b, 0, 0.5f)).AppendCallback([&] { ++calls; });
    Advance(e, 0.2f);
    e.Destroy(a);
    Advance(e, 2.0f);  // must be clean under ASan: setters would write into freed nodes
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.tweens().ActiveCount(), 0u);
    EXPECT_FLOAT_EQ(b->opacity, 1.0f);
}

TEST(Tweens, CallbackThatDestroysItsTargetAndStartsNewTweens) {
    Engine e;
    Node* a = e.CreateNode("A");
    int later = 0;
    e.tweens().Scale(a, 2.0f, 0.2f).OnComplete([&] {
        e.tweens().Fade(a, 0, 0.2f);
        e.Destroy(a);
        e.tweens().DelayedCall(0.2f, [&] { ++later; });
    });
    Advance(e, 1.0f);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(e.tweens().ActiveCount(), 0u);
}

TEST(Tweens, ReusableTweenRestartsAndPlaysBackwards) {
    Engine e;
    Node* n = e.CreateNode("N");
    int completes = 0;
    TweenHandle t = e.tweens().LocalMove(n, {10, 0}, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Advance(e, 1.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(n->anchoredPosition.x, 10, 1e-4f);
    t.PlayBackwards();
    Advance(e, 0.4f);
    EXPECT_NEAR(n->anchoredPosition.x, 6, 1e-3f);
    t.PlayForward();
    Advance(e, 0.4f);
    EXPECT_NEAR(n->anchoredPosition.x, 10, 1e-3f);
    EXPECT_EQ(completes, 2);
    t.Restart();
    EXPECT_NEAR(n->anchoredPosition.x, 0, 1e-4f);
    Advance(e, 0.5f);
    EXPECT_NEAR(n->anchoredPosition.x, 5, 1e-3f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, FromAndRelativeAndWorldMove) {
    Engine e;
    Node* n = e.CreateNode("N");
    n->opacity = 0.8f;
    e.tweens().Fade(n, 0.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(n->opacity, 0.0f);  // applied at once
    Advance(e, 0.5f);
    EXPECT_NEAR(n->opacity, 0.4f, 1e-4f);

    Node* m = e.CreateNode("M");
    m->rotation = 30;
    e.tweens().Rotate(m, 60, 1.0f).SetEase(Ease::Linear).SetRelative();
    Advance(e, 1.0f);
    EXPECT_NEAR(m->rotation, 90, 1e-3f);

    Node* canvas = coretest::MakeCanvas(e);
    Node* parent = coretest::MakeBox(canvas, "Parent", {100, 100, 200, 200});
    Node* child = parent->CreateChild("Child");
    e.tweens().Move(child, {500, 600}, 1.0f).SetEase(Ease::Linear);
    Advance(e, 1.0f);
    EXPECT_NEAR(child->position().x, 500, 1e-3f);
    EXPECT_NEAR(child->position().y, 600, 1e-3f);
}
