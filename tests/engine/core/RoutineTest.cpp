#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "engine/scene/Time.h"

using namespace eng;

namespace {

class Host : public Component {
public:
    static inline std::vector<std::string> farewell;
    std::vector<std::string> log;
    Routine Seconds(float s) {
        co_await WaitSeconds(s);
        log.push_back("seconds@" + std::to_string(Time::frameCount()));
    }
    Routine Realtime(float s) {
        co_await WaitSecondsRealtime(s);
        log.push_back("realtime@" + std::to_string(Time::frameCount()));
    }
    Routine Frames(int n) {
        co_await WaitFrames(n);
        log.push_back("frames@" + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrame() {
        co_await WaitEndOfFrame();
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await WaitFrames(2);
        log.push_back("child@" + std::to_string(Time::frameCount()));
    }
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            co_await WaitFrames(1);
            log.push_back("tick");
        }
    }
    Routine KillOwner() {
        co_await WaitFrames(1);
        engine().Destroy(node());
        farewell.push_back("after-destroy");  // runs on to the next suspension point
        co_await WaitFrames(1);
        farewell.push_back("never");
    }
};

struct WaitCase {
    const char* name;
    std::function<Routine(Host&)> make;
    float timeScale;
    std::string expected;  // frame count at resume (started between frames 1 and 2, 60 fps)
};

}  // namespace

TEST(Routines, WaitTimingOnTheFixedClock) {
    static bool flag = false;
    const WaitCase cases[] = {
        {"0.05 s is 3 frames", [](Host& h) { return h.Seconds(0.05f); }, 1, "seconds@4"},
        {"0 s waits one frame", [](Host& h) { return h.Seconds(0); }, 1, "seconds@2"},
        {"scaled time stops at scale 0", [](Host& h) { return h.Seconds(0.05f); }, 0, ""},
        {"real time ignores scale 0", [](Host& h) { return h.Realtime(0.05f); }, 0, "realtime@4"},
        {"2 frames", [](Host& h) { return h.Frames(2); }, 1, "frames@3"},
        {"end of the next frame", [](Host& h) { return h.EndOfFrame(); }, 1, "eof@2"},
        {"until a flag set in frame 3", [](Host& h) { return h.Until(&flag); }, 1, "until@3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Host* h = e.CreateNode("Host")->AddComponent<Host>();
        flag = false;
        e.Step(1.0f / 60);  // frame 1: start
        Time::SetTimeScale(c.timeScale);
        h->StartRoutine(c.make(*h));
        for (int f = 2; f <= 8; ++f) {
            if (f == 3) flag = true;
            e.Step(1.0f / 60);
        }
        Time::SetTimeScale(1);
        if (c.expected.empty())
            EXPECT_TRUE(h->log.empty());
        else
            EXPECT_EQ(h->log, std::vector<std::string>{c.expected});
    }
}

TEST(Routines, AwaitedChildRunsToItsEndFirst) {
    Engine e;
    Host* h = e.CreateNode("Host")->AddComponent<Host>();
    e.Step(1.0f / 60);
    h->StartRoutine(h->Parent());
    e.StepFixed(4);
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-start", "child@3", "parent-end@4"}));
}

TEST(Routines, StopDeactivateAndDestroyEndRoutines) {
    Engine e;
    Node* n = e.CreateNode("Host");
    Host* h = n->AddComponent<Host>();
    e.Step(1.0f / 60);
    RoutineId id = h->StartRoutine(h->Forever());
    e.StepFixed(2);
    EXPECT_EQ(h->log.size(), 2u);
    h->StopRoutine(id);
    e.StepFixed(2);
    EXPECT_EQ(h->log.size(), 2u);

    h->StartRoutine(h->Forever());
    n->SetActive(false);  // a deactivated node's routines stop
    n->SetActive(true);
    e.StepFixed(2);
    EXPECT_EQ(h->log.size(), 2u);
    EXPECT_EQ(e.routines().Count(), 0u);

    h->StartRoutine(h->Forever());
    h->StartRoutine(h->Forever());
    e.Destroy(n);
    EXPECT_EQ(e.routines().Count(), 0u);
    e.StepFixed(2);
}

TEST(Routines, RoutineThatDestroysItsOwnerStopsCleanly) {
    Engine e;
    Host* h = e.CreateNode("Host")->AddComponent<Host>();
    e.Step(1.0f / 60);
    Host::farewell.clear();
    h->StartRoutine(h->KillOwner());
    e.StepFixed(4);
    EXPECT_EQ(Host::farewell, std::vector<std::string>{"after-destroy"});
    EXPECT_EQ(e.routines().Count(), 0u);
}

TEST(Routines, StartOnInactiveNodeIsRefused) {
    Engine e;
    Node* n = e.CreateNode("Host");
    Host* h = n->AddComponent<Host>();
    n->SetActive(false);
    EXPECT_EQ(h->StartRoutine(h->Forever()), 0u);
}
