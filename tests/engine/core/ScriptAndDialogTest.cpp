#include <gtest/gtest.h>

#include <sstream>

#include "CoreTestUtil.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonDialog.h"

using namespace eng;
using coretest::MakeBox;
using coretest::MakeCanvas;

namespace {

class SpinWheelDialog : public SingletonDialog<SpinWheelDialog> {
public:
    static constexpr const char* TypeName = "SpinWheelDialog";
    int starts = 0;
    void Start() override { ++starts; }
};

class NoTemplateDialog : public SingletonDialog<NoTemplateDialog> {
public:
    static constexpr const char* TypeName = "NoTemplateDialog";
};

}  // namespace

TEST(SingletonDialogs, BuiltOnceHiddenPlacedBelowTheLastThreeAndRebuiltAfterDestroy) {
    Engine e;
    e.templates().Register("SpinWheelDialog", [](Node& root) { root.AddComponent<SpinWheelDialog>(); });
    Node* canvas = MakeCanvas(e);
    Node* dialogs = canvas->CreateChild("DialogCanvas");
    dialogs->CreateChild("D1");
    dialogs->CreateChild("D2");

    SpinWheelDialog* d = SpinWheelDialog::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(SpinWheelDialog::Instance(), d);  // no second copy
    EXPECT_EQ(dialogs->childCount(), 3u);
    EXPECT_EQ(dialogs->child(2), d->node());    // 3 children: stays last
    EXPECT_FALSE(d->node()->activeSelf());
    e.StepFixed(2);
    EXPECT_EQ(d->starts, 0);  // hidden: no Start yet
    d->Show();
    e.Step(0.016f);
    EXPECT_EQ(d->starts, 1);

    e.Destroy(d->node());
    EXPECT_FALSE(SpinWheelDialog::_Instance);
    dialogs->CreateChild("D3");  // now D1 D2 D3
    SpinWheelDialog* again = SpinWheelDialog::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, d);
    ASSERT_EQ(dialogs->childCount(), 4u);
    EXPECT_EQ(dialogs->child(0), again->node());  // moved to count - 4
    e.Step(0.016f);

    EXPECT_EQ(NoTemplateDialog::Instance(), nullptr);  // logged, no crash
    e.Destroy(again->node());
}

TEST(SingletonDialogs, SurvivesASceneChange) {
    Engine e;
    e.templates().Register("SpinWheelDialog", [](Node& root) { root.AddComponent<SpinWheelDialog>(); });
    e.RegisterScene("Main", [](Engine& en, Scene& s) { en.CreateRoot("Canvas", s)->CreateChild("DialogCanvas"); });
    e.RegisterScene("Other", [](Engine& en, Scene& s) { en.CreateRoot("OtherRoot", s); });
    e.LoadScene("Main");
    SpinWheelDialog* d = SpinWheelDialog::Instance();
    ASSERT_NE(d, nullptr);
    e.LoadScene("Other");
    e.Step(0.016f);
    EXPECT_EQ(SpinWheelDialog::_Instance.Get(), d);
}

TEST(Script, ParserNamesTheLineOfTheFirstError) {
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"frames 2\n\n# note\njump 3\n", 4, "unknown command \"jump\""},
        {"advance -1", 1, "advance"},
        {"advance soon", 1, "advance"},
        {"frames 1.5", 1, "frames"},
        {"tap 10", 1, "tap"},
        {"tap /A extra", 1, "tap"},
        {"drag /A", 1, "drag"},
        {"drag 1 2 3 4 0", 1, "steps"},
        {"focus maybe", 1, "focus"},
        {"clock set 2024-13-01T00:00:00Z", 1, "bad time"},
        {"clock spin", 1, "clock"},
        {"seed x", 1, "seed"},
        {"dump everything", 1, "dump"},
        {"pause now", 1, "pause"},
        {"frames 1\ntype  \r", 2, "type needs the text"},
        // Values that would run for ever, or silently do nothing, are refused.
        {"frames 1\nadvance 1e9", 2, "advance is at most 864000 seconds"},
        {"advance 1e30", 1, "advance is at most"},
        {"frames 9223372036854775807", 1, "frames is at most 10000000"},
        {"frames 99999999999999999999", 1, "frames needs a whole number"},
        {"drag 1 2 3 4 99999999999", 1, "drag steps are at most 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptRunner::Command> cmds;
        auto r = ScriptRunner::Parse(c.script, cmds);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.line, c.line);
        EXPECT_NE(r.error.find("line " + std::to_string(c.line) + ":"), std::string::npos);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

TEST(Script, TimesParseAsUtcOffsetsAndEpochMilliseconds) {
    int64_t ms = 0;
    ASSERT_TRUE(ScriptRunner::ParseTime("2024-05-01T09:30:00Z", ms));
    EXPECT_EQ(ms, 1714555800000);
    ASSERT_TRUE(ScriptRunner::ParseTime("2024-05-01T11:30:00.250+02:00", ms));
    EXPECT_EQ(ms, 1714555800250);
    ASSERT_TRUE(ScriptRunner::ParseTime("1714555800000", ms));
    EXPECT_EQ(ms, 1714555800000);
    EXPECT_FALSE(ScriptRunner::ParseTime("2024-05-01T25:00Z", ms));
    EXPECT_FALSE(ScriptRunner::ParseTime("yesterday", ms));
}

TEST(Script, RunsTapsDumpsAndStopsAtAMissingNode) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* bn = MakeBox(canvas, "Play", {100, 100, 200, 100});
    bn->AddComponent<UiImage>();
    int clicks = 0;
    bn->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Node* hidden = canvas->CreateChild("Hidden");
    hidden->SetActive(false);

    std::ostringstream out;
    ScriptRunner runner(e);
    runner.SetOutput(&out);
    runner.AddStateProvider([&](nlohmann::ordered_json& j) { j["clicks"] = clicks; });
    std::vector<std::string> shots;
    runner.SetScreenshotHandler([&](const std::string& p) {
        shots.push_back(p);
        return true;
    });
    auto r = runner.Run(
        "clock set 2024-05-01T09:30:00Z\n"
        "seed 3\n"
        "tap /Canvas/Play\n"
        "tap 150 150\n"
        "advance 1\n"
        "screenshot shot.png\n"
        "dump state\n"
        "tree\n");
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shots, std::vector<std::string>{"shot.png"});
    // 4 tap frames + 60 frames at 1/60 s: the manual wall clock moved with them.
    EXPECT_NEAR(static_cast<double>(WallClock::NowMs() - 1714555800000), 64 * 1000.0 / 60, 1.0);
    const std::string text = out.str();
    EXPECT_NE(text.find("\"clicks\":2"), std::string::npos) << text;
    EXPECT_NE(text.find("    Play\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hidden [inactive]"), std::string::npos) << text;

    auto bad = runner.Run("frames 1\ntap /Canvas/Nope\nframes 1\n");
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.line, 2);
    auto hiddenTap = runner.Run("tap /Canvas/Hidden");
    EXPECT_EQ(hiddenTap.code, 1);
    auto noPrefs = runner.Run("dump prefs");
    EXPECT_EQ(noPrefs.code, 1);
    auto quit = runner.Run("quit\nframes 5\n");
    EXPECT_EQ(quit.code, 0);
    EXPECT_TRUE(quit.quit);
    EXPECT_TRUE(e.quitRequested());
    WallClock::UseSystemClock();
}

// `texts` lists what a player can read now, in the order it is drawn: the top canvas last, a wrapped
// label with its line breaks, and nothing hidden, clipped away or off the screen.
TEST(Script, TextsListsTheLabelsDrawnNowTopmostLast) {
    Engine e;
    auto label = [](Node* parent, const char* name, Rect r, const char* text, bool wrap = false) {
        Node* n = MakeBox(parent, name, r);
        auto* t = n->AddComponent<Text>();
        t->style.size = 30;
        t->style.wrap = wrap;
        t->SetText(text);
        return n;
    };
    Node* top = MakeCanvas(e, "Top");
    top->GetComponent<Canvas>()->SetSortOrder(10);
    label(top, "Toast", {0, 600, 720, 80}, "Saved");
    Node* canvas = MakeCanvas(e);
    label(canvas, "Title", {0, 0, 720, 80}, "Hello");
    label(canvas, "Wrapped", {0, 100, 200, 200}, "one two three four", true);
    label(canvas, "Off", {0, 300, 720, 80}, "hidden")->SetActive(false);
    label(canvas, "Away", {2000, 300, 720, 80}, "off screen");
    Node* clip = MakeBox(canvas, "Clip", {0, 400, 100, 100});
    clip->clipChildren = true;
    label(clip, "Inside", {0, 0, 100, 50}, "in");
    label(clip, "Outside", {0, 200, 100, 50}, "out");

    std::ostringstream out;
    ScriptRunner runner(e);
    runner.SetOutput(&out);
    auto r = runner.Run("frames 1\ntexts\n");
    ASSERT_EQ(r.code, 0) << r.error;
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "texts");
    EXPECT_EQ(lines[1], "/Canvas/Title Hello");
    EXPECT_EQ(lines[2].rfind("/Canvas/Wrapped one", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find('|'), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "/Canvas/Clip/Inside in");
    EXPECT_EQ(lines[4], "/Top/Toast Saved");
    EXPECT_EQ(runner.Run("texts now\n").code, 2);
}

TEST(Script, TypeSendsTheRestOfTheLineToTheFocusedField) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* fn = MakeBox(canvas, "Name", {100, 100, 400, 80});
    fn->AddComponent<UiImage>();
    auto* field = fn->AddComponent<InputField>();
    ScriptRunner runner(e);
    auto r = runner.Run("tap /Canvas/Name\ntype  Mia  K\xc3\xb6nig \r\nkey Backspace\ntype x\n");
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(field->text(), "Mia  K\xc3\xb6nix");  // inner spaces kept, the ends trimmed
}

TEST(Script, DragMovesThroughStepsBetweenNodes) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* view = MakeBox(canvas, "View", {0, 0, 720, 1280});
    view->raycastTarget = true;
    struct Tracker : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        int drags = 0, begins = 0, ends = 0;
        void OnBeginDrag(PointerEventData&) override { ++begins; }
        void OnDrag(PointerEventData&) override { ++drags; }
        void OnEndDrag(PointerEventData&) override { ++ends; }
    };
    auto* t = view->AddComponent<Tracker>();
    MakeBox(view, "From", {0, 0, 10, 10});
    MakeBox(view, "To", {600, 1000, 10, 10});
    ScriptRunner runner(e);
    auto r = runner.Run("drag /Canvas/View/From /Canvas/View/To 8\n");
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(t->begins, 1);
    EXPECT_EQ(t->drags, 8);
    EXPECT_EQ(t->ends, 1);
}
