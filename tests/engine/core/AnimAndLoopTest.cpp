#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "CoreTestUtil.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"
#include "engine/ui/Image.h"

using namespace eng;
using coretest::MakeBox;
using coretest::MakeCanvas;

TEST(Animator, TriggersPlayPresetsAndRepeatedTriggersDoNotDrift) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* house = MakeBox(canvas, "House", {0, 0, 100, 100});
    auto* anim = house->AddComponent<Animator>();
    anim->AddTrigger("MergeAnim", AnimPresets::ScalePunch(0.3f, 0.2f));
    anim->AddBool("highlight", AnimPresets::Pulse(1.1f, 0.6f));
    EXPECT_TRUE(anim->SetTrigger("MergeAnim"));
    e.StepFixed(6);  // 0.1 s: at the top of the punch
    EXPECT_NEAR(house->localScale.x, 1.3f, 1e-3f);
    EXPECT_TRUE(anim->SetTrigger("MergeAnim"));  // restart from the rest pose
    EXPECT_FLOAT_EQ(house->localScale.x, 1.0f);
    e.StepFixed(30);
    EXPECT_NEAR(house->localScale.x, 1.0f, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->SetTrigger("nope"));

    anim->SetBool("highlight", true);
    e.StepFixed(9);
    EXPECT_GT(house->localScale.x, 1.01f);
    anim->SetBool("highlight", false);  // no off preset: stop and go back to rest
    EXPECT_FLOAT_EQ(house->localScale.x, 1.0f);
    EXPECT_EQ(anim->playCount(), 3);
}

TEST(Particles, EveryParticleReachesTheAttractorOnce) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* fx = MakeBox(canvas, "Fx", {100, 1000, 10, 10});
    Node* counter = MakeBox(canvas, "Coins", {600, 50, 40, 40});
    auto* em = fx->AddComponent<ParticleEmitter>();
    std::vector<int> arrived;
    em->onParticleArrived = [&](int i) { arrived.push_back(i); };
    em->SetAttractor(counter, 4000);
    e.Step(1.0f / 60);
    em->Burst(12);
    EXPECT_EQ(em->aliveCount(), 12u);
    e.Step(1.0f / 60);
    EXPECT_EQ(e.drawList().cmds.size(), 12u);
    for (int i = 0; i < 300 && em->aliveCount() > 0; ++i) e.Step(1.0f / 60);
    ASSERT_EQ(arrived.size(), 12u);
    std::sort(arrived.begin(), arrived.end());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(arrived[static_cast<size_t>(i)], i);

    // Without an attractor they simply expire; destroying the emitter from a callback is safe.
    em->ClearAttractor();
    em->Burst(5);
    for (int i = 0; i < 120; ++i) e.Step(1.0f / 60);
    EXPECT_EQ(em->aliveCount(), 0u);
    em->SetAttractor(counter, 4000);
    em->onParticleArrived = [&](int) { e.Destroy(fx); };
    em->Burst(3);
    for (int i = 0; i < 300 && e.Find("Fx"); ++i) e.Step(1.0f / 60);
    EXPECT_EQ(e.Find("Fx"), nullptr);
    e.Step(1.0f / 60);
}

namespace {

// A window on a fake clock: counts frames and waits, can be minimised, quits after a number of frames.
class FakeWindow : public IWindow {
public:
    double now = 0;
    int presents = 0;
    std::vector<double> waits;
    bool minimised = false;
    int quitAfterWaits = 20;
    std::vector<PlatformEvent> queued;
    std::function<void(FakeWindow&)> onWait;  // after each wait (e.g. a touch arrives)
    void PollEvents(std::vector<PlatformEvent>& out) override {
        for (auto& e : queued) out.push_back(e);
        queued.clear();
    }
    void Present(const DrawList&) override { ++presents; }
    Vec2 Size() const override { return {720, 1280}; }
    Rect SafeArea() const override { return {0, 40, 720, 1200}; }
    void WaitUntil(double t) override {
        waits.push_back(t);
        if (t > now) now = t;
        if (static_cast<int>(waits.size()) == 5) {
            minimised = true;
            queued.push_back({PlatformEvent::Type::Pause});
        }
        if (static_cast<int>(waits.size()) == 8) {
            minimised = false;
            queued.push_back({PlatformEvent::Type::Resume});
        }
        if (static_cast<int>(waits.size()) >= quitAfterWaits) queued.push_back({PlatformEvent::Type::Quit});
        if (onWait) onWait(*this);
    }
    double Now() const override { return now; }
    bool IsMinimised() const override { return minimised; }
};

}  // namespace

TEST(FrameLoop, RealTimeLoopSleepsToDeadlinesAndDrawsNothingWhileMinimised) {
    coretest::Journal j;
    Engine e;
    e.CreateNode("Life")->AddComponent<coretest::Recorder>(&j, "life");
    FakeWindow w;
    EXPECT_EQ(e.Run(w), 0);
    EXPECT_EQ(e.safeArea().y, 40);
    // 20 waits: 5 frames, 3 naps while minimised, 12 frames, then the frame that reads the quit.
    EXPECT_EQ(w.presents, 5 + 12 + 1);
    for (size_t i = 1; i < w.waits.size(); ++i) EXPECT_GT(w.waits[i], w.waits[i - 1]);
    EXPECT_NEAR(w.waits[1] - w.waits[0], 1.0 / 60, 1e-9);
    EXPECT_NE(std::find(j.begin(), j.end(), "life:Pause"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "life:Resume"), j.end());
    EXPECT_EQ(j.back(), "life:Quit");
}

TEST(FrameLoop, QuitAskedByTheGameStillRunsTheQuitHooks) {
    coretest::Journal j;
    Engine e;
    struct Decline : Component {
        void Update(float) override { engine().RequestQuit(); }
    };
    e.CreateNode("Life")->AddComponent<coretest::Recorder>(&j, "life");
    e.CreateNode("Consent")->AddComponent<Decline>();
    FakeWindow w;
    w.quitAfterWaits = 1000;
    EXPECT_EQ(e.Run(w), 0);
    EXPECT_EQ(w.presents, 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "life:Quit"), 1);
}

TEST(FrameLoop, IdleLoopRunsAtThirtyFramesUntilATouch) {
    Engine e;
    FakeWindow w;
    w.quitAfterWaits = 400;
    w.onWait = [&](FakeWindow& win) {
        // Undo the fixture's minimise at wait 5 so the whole run is on screen.
        win.minimised = false;
        if (win.waits.size() == 300) win.queued.push_back({PlatformEvent::Type::PointerDown, {100, 100}});
    };
    EXPECT_EQ(e.Run(w), 0);
    auto step = [&](size_t i) { return w.waits[i] - w.waits[i - 1]; };
    EXPECT_NEAR(step(20), 1.0 / 60, 1e-9);   // lively at first
    EXPECT_NEAR(step(200), 1.0 / 30, 1e-9);  // more than two seconds without input
    EXPECT_NEAR(step(302), 1.0 / 60, 1e-9);  // the touch brings the full rate back
    EXPECT_NEAR(step(380), 1.0 / 60, 1e-9);  // and it stays for two seconds
}

namespace {
// A picture made elsewhere: ready after a number of asks.
class SlowPixels : public SpritePixelSource {
public:
    explicit SlowPixels(int asks) : left_(asks) { image_.width = image_.height = 1, image_.rgba.assign(4, 255); }
    const Image* Ready() override { return --left_ > 0 ? nullptr : &image_; }

private:
    int left_;
    Image image_;
};

SpritePtr SlowSprite(int asks) {
    auto s = std::make_shared<Sprite>();
    s->region = {0, 0, 1, 1};
    s->source = std::make_shared<SlowPixels>(asks);
    return s;
}
}  // namespace

// The window's first picture is the whole first screen: while a picture of it is being made the window
// shows nothing, for a bounded number of frames; afterwards every frame is shown, whole or not.
TEST(FrameLoop, TheFirstPresentWaitsForTheFirstScreensPictures) {
    for (const int asks : {5, 1000}) {
        Engine e;
        FakeWindow w;
        e.SetWindow(&w);
        MakeBox(MakeCanvas(e), "Slow", {0, 0, 10, 10})->AddComponent<UiImage>()->sprite = SlowSprite(asks);
        for (int i = 0; i < 4; ++i) e.Step(1.0f / 60);
        EXPECT_EQ(w.presents, 0) << asks;
        EXPECT_FALSE(e.firstPresented());
        for (uint64_t i = 4; i < Engine::kFirstPresentWaitFrames + 5; ++i) e.Step(1.0f / 60);
        EXPECT_TRUE(e.firstPresented()) << asks;
        const int shown = w.presents;
        EXPECT_EQ(shown, asks == 5 ? int(Engine::kFirstPresentWaitFrames) + 1 : 6) << asks;
        MakeBox(MakeCanvas(e), "Later", {0, 0, 10, 10})->AddComponent<UiImage>()->sprite = SlowSprite(1000);
        e.Step(1.0f / 60);
        EXPECT_EQ(w.presents, shown + 1);  // later frames never wait
    }
}

// A picture no frame drew goes back two seconds after its last draw by the clock, at the idle frame rate
// as at the full one (counting frames let the board's pictures stay twice as long at 30 frames a second).
TEST(FrameLoop, UndrawnPicturesAreLetGoTwoSecondsAfterTheirLastDraw) {
    namespace fs = std::filesystem;
    const std::string root = std::string(FINMERRY_TEST_OUTPUT) + "/sweep-" + std::to_string(::getpid());
    fs::create_directories(root + "/Sprites");
    std::ofstream(root + "/Sprites/box.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                                                "<rect width='20' height='10' fill='#f00'/></svg>";
    Resources::SetRoot(root);
    SpriteCache::SetDir(root + "/cache");
    for (const float fps : {60.0f, 30.0f, 12.0f}) {
        Engine e;
        FakeWindow w;
        e.SetWindow(&w);
        Node* box = MakeBox(MakeCanvas(e), "Box", {0, 0, 20, 10});
        box->AddComponent<UiImage>()->sprite = Resources::LoadSprite("Sprites/box");
        double t = 0, letGoAt = -1;
        const int sink = Log::AddSink([&](LogLevel, std::string_view tag, std::string_view msg) {
            if (tag == "Engine" && msg.starts_with("let go")) letGoAt = t;
        });
        auto step = [&] {
            t += 1.0 / fps;  // the frame's own time: a line it logs belongs to it
            e.Step(1.0f / fps);
        };
        for (int i = 0; i < int(fps) * 3; ++i) step();
        EXPECT_LT(letGoAt, 0) << fps;  // drawn all along
        box->SetActive(false);
        const double hidden = t;
        while (t < hidden + 5 && letGoAt < 0) step();
        Log::RemoveSink(sink);
        EXPECT_GE(letGoAt - hidden, 2.0 - 1e-6) << fps;
        EXPECT_LE(letGoAt - hidden, 2.5 + 5.0 / fps) << fps;
    }
    Resources::SetRoot(FINMERRY_ASSET_DIR);
    SpriteCache::SetDir(CacheDir() + "/sprites");
    std::error_code ec;
    fs::remove_all(root, ec);
}
