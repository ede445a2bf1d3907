#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

using namespace eng;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Destroys a node (or itself) from its Update.
class Destroyer : public Component {
public:
    Handle<Node> victim;
    void Update(float) override {
        if (Node* v = victim.Get()) engine().Destroy(v);
    }
};

}  // namespace

TEST(Lifecycle, TemplateRunsEveryAwakeBeforeAnyEnableAndStartsBeforeFirstUpdate) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    e.templates().Register("Dialog", [&](Node& root) {
        root.AddComponent<Recorder>(&j, "root");
        root.CreateChild("Child")->AddComponent<Recorder>(&j, "child");
    });
    Node* n = e.Instantiate("Dialog");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(j, (Journal{"root:Awake", "child:Awake", "root:OnEnable", "child:OnEnable"}));
    j.clear();
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"root:Start", "child:Start"}));
}

TEST(Lifecycle, HiddenNodeStartsOnlyWhenFirstShown) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    Node* n = e.CreateNode("Dialog");
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>(&j, "d");
    r->logUpdates = true;
    e.StepFixed(3);
    EXPECT_EQ(j, (Journal{"d:Awake"}));
    n->SetActive(true);
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"d:Awake", "d:OnEnable", "d:Start", "d:Update"}));
    j.clear();
    n->SetActive(false);
    n->SetActive(true);
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"d:OnDisable", "d:OnEnable", "d:Update"}));  // Start only once
}

TEST(Lifecycle, PauseFocusAndQuitReachHiddenComponentsToo) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    e.CreateNode("Shown")->AddComponent<Recorder>(&j, "shown");
    Node* hidden = e.CreateNode("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&j, "hidden");
    j.clear();
    e.PushEvent({PlatformEvent::Type::Pause});
    e.PushEvent({PlatformEvent::Type::FocusLost});
    e.PushEvent({PlatformEvent::Type::Quit});
    e.Step(0.016f);
    Journal want{"shown:Pause", "hidden:Pause", "shown:Blur", "hidden:Blur", "shown:Quit", "hidden:Quit"};
    Journal got;
    for (auto& s : j)
        if (s.find("Pause") != std::string::npos || s.find("Blur") != std::string::npos || s.find("Quit") != std::string::npos)
            got.push_back(s);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(e.quitRequested());
}

TEST(Lifecycle, DestroyDetachesAtOnceRunsHooksAndHandlesReadNull) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    Node* parent = e.CreateNode("Parent");
    Node* child = parent->CreateChild("Child");
    child->AddComponent<Recorder>(&j, "c");
    Handle<Node> h(child);
    Handle<Recorder> hc(child->GetComponent<Recorder>());
    e.Step(0.016f);
    j.clear();
    e.Destroy(child);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(e.Find("/Parent/Child"), nullptr);
    e.Step(0.016f);  // freed here; must be clean under the sanitizers
    EXPECT_EQ(j.size(), 2u);
}

TEST(Lifecycle, DestroyingLaterAndEarlierComponentsDuringUpdateIsSafe) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    Node* a = e.CreateNode("A");
    auto* killer = a->AddComponent<Destroyer>();
    Node* b = e.CreateNode("B");
    auto* rb = b->AddComponent<Recorder>(&j, "b");
    rb->logUpdates = true;
    auto* killer2 = b->AddComponent<Destroyer>();
    e.Step(0.016f);       // starts
    killer->victim = b;   // later in the update order: must not get its Update
    killer2->victim = a;  // never runs
    j.clear();
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"b:OnDisable", "b:OnDestroy"}));
    EXPECT_NE(e.Find("A"), nullptr);
    e.Step(0.016f);
}

TEST(Lifecycle, FindByPathNameAndTagAndSiblingOrder) {
    Engine e;
    Node* canvas = e.CreateNode("Canvas");
    Node* board = canvas->CreateChild("Board");
    Node* s1 = board->CreateChild("Slot1");
    Node* s2 = board->CreateChild("Slot2");
    Node* s3 = board->CreateChild("Slot3");
    s2->tag = "Moving";
    EXPECT_EQ(e.Find("/Canvas/Board/Slot3"), s3);
    EXPECT_EQ(e.Find("Slot2"), s2);
    EXPECT_EQ(e.Find("/Board"), nullptr);
    EXPECT_EQ(e.Find("Canvas/Board/Slot1"), s1);
    EXPECT_EQ(e.FindWithTag("Moving"), s2);
    EXPECT_EQ(s3->Path(), "/Canvas/Board/Slot3");
    s1->SetAsLastSibling();
    EXPECT_EQ(board->child(2), s1);
    s1->SetSiblingIndex(0);
    EXPECT_EQ(board->child(0), s1);
    s3->SetSiblingIndex(1);
    EXPECT_EQ(board->child(1), s3);
    EXPECT_EQ(s2->GetSiblingIndex(), 2);
}

TEST(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReparentingUpdatesIt) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    Node* p = e.CreateNode("P");
    Node* q = e.CreateNode("Q");
    q->SetActive(false);
    Node* c = p->CreateChild("C");
    c->AddComponent<Recorder>(&j, "c");
    j.clear();
    c->SetParent(q);
    EXPECT_EQ(j, (Journal{"c:OnDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    q->SetActive(true);
    EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnEnable"}));
}

TEST(Lifecycle, AdditiveSceneLoadsAndUnloadsAndPersistentNodesSurviveSceneChanges) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e;
    e.RegisterScene("Main", [&](Engine& en, Scene& s) { en.CreateRoot("MainRoot", s)->AddComponent<Recorder>(&j, "main"); });
    e.RegisterScene("GuardSushi", [&](Engine& en, Scene& s) { en.CreateRoot("SushiRoot", s)->AddComponent<Recorder>(&j, "sushi"); });
    ASSERT_TRUE(e.LoadScene("Main"));
    Node* keep = e.CreateNode("Keeper");
    e.DontDestroyOnLoad(keep);
    auto op = e.LoadSceneAdditive("GuardSushi");
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(e.Find("/SushiRoot"), nullptr);
    EXPECT_NE(e.Find("/MainRoot"), nullptr);
    EXPECT_TRUE(e.UnloadScene("GuardSushi"));
    EXPECT_EQ(e.Find("/SushiRoot"), nullptr);
    EXPECT_TRUE(e.LoadScene("Main"));
    EXPECT_NE(e.Find("/Keeper"), nullptr);
    EXPECT_EQ(e.Find("/Keeper"), keep);
    EXPECT_FALSE(e.LoadScene("Nope"));
    e.Step(0.016f);
}

TEST(Lifecycle, RandomRangesAndSeedRepeat) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 3), a[i]);
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 2);
        const float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        const float u = Random::value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Lifecycle, TimeScaleScalesDeltaButNotUnscaledDelta) {
    Engine e;
    Time::SetTimeScale(0.5f);
    e.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(1);
}

namespace {

// Disables another component from its Update.
class Disabler : public Component {
public:
    Component* victim = nullptr;
    void Update(float) override {
        if (victim) victim->SetEnabled(false);
        victim = nullptr;
    }
};

}  // namespace

// The engine keeps its update list between frames: every change to the tree must still show in the next
// frame (order, new and removed components), and a change made during the updates in the same frame.
TEST(Lifecycle, UpdatesFollowTreeChangesMadeBetweenAndDuringFrames) {
    Journal j;
    Engine e;
    Node* root = e.CreateNode("Root");
    Node* a = root->CreateChild("A");
    Node* b = root->CreateChild("B");
    auto* ra = a->AddComponent<Recorder>(&j, "a");
    auto* rb = b->AddComponent<Recorder>(&j, "b");
    ra->logUpdates = rb->logUpdates = true;
    e.StepFixed(2);
    j.clear();

    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"a:Update", "b:Update"}));

    j.clear();
    b->SetSiblingIndex(0);  // order follows the siblings
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"b:Update", "a:Update"}));

    j.clear();
    Node* c = a->CreateChild("C");  // a new component starts, then updates in tree order
    c->AddComponent<Recorder>(&j, "c")->logUpdates = true;
    j.clear();
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"c:Start", "b:Update", "a:Update", "c:Update"}));

    j.clear();
    auto* d = b->AddComponent<Disabler>();  // b's disabler runs before a and c: a stops this frame
    e.Step(0.016f);
    d->victim = ra;
    j.clear();
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"b:Update", "a:OnDisable", "c:Update"}));

    j.clear();
    ra->SetEnabled(true);
    e.Destroy(c);
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"a:OnEnable", "c:OnDisable", "c:OnDestroy", "b:Update", "a:Update"}));

    j.clear();
    root->SetActive(false);
    e.StepFixed(2);
    root->SetActive(true);
    e.Step(0.016f);
    EXPECT_EQ(j, (Journal{"b:OnDisable", "a:OnDisable", "b:OnEnable", "a:OnEnable", "b:Update", "a:Update"}));
}

namespace {

// Counts its updates and goes to sleep after each one.
class Sleeper : public Component {
public:
    int updates = 0;
    void Update(float) override {
        ++updates;
        Sleep();
    }
};

// Wakes its target from its own Update when asked to.
class Waker : public Component {
public:
    Component* target = nullptr;
    bool wake = false;
    void Update(float) override {
        if (wake && target) target->Wake();
        wake = false;
    }
};

}  // namespace

TEST(Lifecycle, SleepingComponentsArePassedOverUntilWokenInTheirPlace) {
    Engine e;
    Node* root = e.CreateNode("Root");
    auto* before = root->CreateChild("Before")->AddComponent<Waker>();
    auto* s = root->CreateChild("Sleeper")->AddComponent<Sleeper>();
    auto* after = root->CreateChild("After")->AddComponent<Waker>();
    before->target = after->target = s;
    e.StepFixed(3);
    EXPECT_EQ(s->updates, 1);
    EXPECT_TRUE(s->sleeping());

    before->wake = true;  // woken before its turn: it updates in the same frame
    e.Step(0.016f);
    EXPECT_EQ(s->updates, 2);

    after->wake = true;  // woken after its turn: it updates in the next one
    e.Step(0.016f);
    EXPECT_EQ(s->updates, 2);
    e.Step(0.016f);
    EXPECT_EQ(s->updates, 3);

    Component::WakeSleepers();  // every sleeper, once
    e.StepFixed(2);
    EXPECT_EQ(s->updates, 4);
}
