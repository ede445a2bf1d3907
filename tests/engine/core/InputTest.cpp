#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"

using namespace eng;
using coretest::Journal;
using coretest::MakeBox;
using coretest::MakeCanvas;

namespace {

// Journals every pointer hook it gets as "<id>:<hook>".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IDropHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
public:
    Probe(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData& e) override {
        Note("begin");
        if (passThroughWhileDragging) e.pointerDrag->blocksInput = false;
    }
    void OnDrag(PointerEventData& e) override {
        if (!quietDrag) Note("drag");
        lastDrag = e.referencePosition;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData& e) override { Note(std::string("drop<") + (e.pointerDrag ? e.pointerDrag->name : "") + ">"); }
    void OnPointerEnter(PointerEventData&) override {
        if (hover) Note("enter");
    }
    void OnPointerExit(PointerEventData&) override {
        if (hover) Note("exit");
    }
    bool passThroughWhileDragging = false;
    bool quietDrag = true;
    bool hover = false;
    Vec2 lastDrag;

private:
    void Note(const std::string& h) { j_->push_back(id_ + ":" + h); }
    Journal* j_;
    std::string id_;
};

struct Board {
    Journal j;
    Engine e{[] {
        EngineConfig c;
        c.screenSize = {360, 640};  // half the reference: one reference unit is half a pixel
        c.safeArea = {0, 0, 360, 640};
        return c;
    }()};
    Node* canvas = MakeCanvas(e);
    Node* slotA = MakeBox(canvas, "SlotA", {0, 0, 200, 200});
    Node* slotB = MakeBox(canvas, "SlotB", {400, 0, 200, 200});
    Node* house = MakeBox(slotA, "House", {50, 50, 100, 100});
    Probe* a = slotA->AddComponent<Probe>(&j, "slotA");
    Probe* b = slotB->AddComponent<Probe>(&j, "slotB");
    Probe* h = house->AddComponent<Probe>(&j, "house");
    Board() {
        for (Node* n : {slotA, slotB, house}) n->raycastTarget = true;
        h->passThroughWhileDragging = true;
        e.Step(0.016f);
    }
    void Send(PlatformEvent::Type t, Vec2 ref) {
        PlatformEvent ev;
        ev.type = t;
        ev.position = e.ReferenceToScreen(ref);
        e.PushEvent(ev);
        e.Step(0.016f);
    }
};

}  // namespace

TEST(Input, RaycastFindsTheTopmostActiveTargetAndRespectsBlockingAndClipping) {
    Board t;
    auto hit = [&](Vec2 ref) { return t.e.input().Raycast(t.e.ReferenceToScreen(ref)); };
    EXPECT_EQ(hit({100, 100}), t.house);
    EXPECT_EQ(hit({10, 10}), t.slotA);
    EXPECT_EQ(hit({300, 100}), nullptr);
    t.house->blocksInput = false;
    EXPECT_EQ(hit({100, 100}), t.slotA);
    t.house->blocksInput = true;
    t.house->SetActive(false);
    EXPECT_EQ(hit({100, 100}), t.slotA);
    t.house->SetActive(true);
    // A later sibling draws on top and wins.
    Node* cover = MakeBox(t.canvas, "Cover", {0, 0, 720, 1280});
    cover->AddComponent<UiImage>();
    EXPECT_EQ(hit({100, 100}), cover);
    t.e.Destroy(cover);
    // Children outside a clipping parent cannot be hit.
    t.slotA->clipChildren = true;
    t.house->anchoredPosition = {150, 50};
    EXPECT_EQ(hit({300, 100}), nullptr);
    EXPECT_EQ(hit({180, 100}), t.house);
}

TEST(Input, DragEndingOnADropTarget) {
    Board t;
    t.Send(PlatformEvent::Type::PointerDown, {100, 100});
    t.Send(PlatformEvent::Type::PointerMove, {104, 100});  // under the 10 unit threshold
    EXPECT_EQ(t.j, Journal{"house:down"});
    t.Send(PlatformEvent::Type::PointerMove, {300, 100});
    t.Send(PlatformEvent::Type::PointerMove, {500, 100});
    t.Send(PlatformEvent::Type::PointerUp, {500, 100});
    EXPECT_EQ(t.j, (Journal{"house:down", "house:begin", "house:up", "slotB:drop<House>", "house:end"}));
    EXPECT_NEAR(t.h->lastDrag.x, 500, 1e-3f);
}

TEST(Input, DragEndingNowhereAndACancelledDrag) {
    {
        Board t;
        t.Send(PlatformEvent::Type::PointerDown, {100, 100});
        t.Send(PlatformEvent::Type::PointerMove, {300, 700});
        t.Send(PlatformEvent::Type::PointerUp, {300, 700});
        EXPECT_EQ(t.j, (Journal{"house:down", "house:begin", "house:up", "house:end"}));
    }
    {
        Board t;
        t.Send(PlatformEvent::Type::PointerDown, {100, 100});
        t.Send(PlatformEvent::Type::PointerMove, {500, 100});
        t.Send(PlatformEvent::Type::PointerCancel, {500, 100});
        EXPECT_EQ(t.j, (Journal{"house:down", "house:begin", "house:up", "house:end"}));
    }
}

TEST(Input, ClickOnlyWhenReleasedOnThePressedObjectWithoutDrag) {
    Board t;
    t.Send(PlatformEvent::Type::PointerDown, {100, 100});
    t.Send(PlatformEvent::Type::PointerUp, {102, 100});
    EXPECT_EQ(t.j, (Journal{"house:down", "house:up", "house:click"}));
    t.j.clear();
    t.Send(PlatformEvent::Type::PointerDown, {10, 10});
    t.Send(PlatformEvent::Type::PointerUp, {100, 100});  // released on the house: no click for the slot
    EXPECT_EQ(t.j, (Journal{"slotA:down", "slotA:up"}));
    t.j.clear();
    // One pointer at a time: a second press is ignored.
    t.Send(PlatformEvent::Type::PointerDown, {100, 100});
    t.Send(PlatformEvent::Type::PointerDown, {500, 100});
    t.Send(PlatformEvent::Type::PointerUp, {100, 100});
    EXPECT_EQ(t.j, (Journal{"house:down", "house:up", "house:click"}));
}

TEST(Input, EnterAndExitFollowThePointer) {
    Board t;
    t.a->hover = t.b->hover = true;
    t.Send(PlatformEvent::Type::PointerMove, {10, 10});
    t.Send(PlatformEvent::Type::PointerMove, {20, 10});
    t.Send(PlatformEvent::Type::PointerMove, {500, 10});
    t.Send(PlatformEvent::Type::PointerMove, {300, 10});
    EXPECT_EQ(t.j, (Journal{"slotA:enter", "slotA:exit", "slotB:enter", "slotB:exit"}));
}

TEST(Input, DestroyingTheDraggedObjectMidDragIsSafe) {
    Board t;
    t.Send(PlatformEvent::Type::PointerDown, {100, 100});
    t.Send(PlatformEvent::Type::PointerMove, {500, 100});
    t.e.Destroy(t.house);
    t.Send(PlatformEvent::Type::PointerMove, {520, 100});
    t.Send(PlatformEvent::Type::PointerUp, {520, 100});
    EXPECT_EQ(t.j, (Journal{"house:down", "house:begin", "slotB:drop<>"}));
}

TEST(Input, ButtonClicksOnlyWhileInteractable) {
    Board t;
    Node* bn = MakeBox(t.canvas, "Button", {0, 600, 200, 80});
    bn->AddComponent<UiImage>();
    auto* button = bn->AddComponent<Button>();
    button->pressScale = 0.9f;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    t.Send(PlatformEvent::Type::PointerDown, {50, 620});
    EXPECT_FLOAT_EQ(bn->localScale.x, 0.9f);
    t.Send(PlatformEvent::Type::PointerUp, {50, 620});
    EXPECT_FLOAT_EQ(bn->localScale.x, 1.0f);
    EXPECT_EQ(clicks, 1);
    t.canvas->interactable = false;  // a group switch above it
    t.Send(PlatformEvent::Type::PointerDown, {50, 620});
    t.Send(PlatformEvent::Type::PointerUp, {50, 620});
    EXPECT_EQ(clicks, 1);
}

TEST(Input, ToggleTakesTaps) {
    Board t;
    Node* tn = MakeBox(t.canvas, "Toggle", {0, 800, 100, 100});
    tn->AddComponent<UiImage>();
    auto* toggle = tn->AddComponent<Toggle>();
    Node* check = tn->CreateChild("Check");
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    t.e.Step(0.016f);
    EXPECT_FALSE(check->activeSelf());
    t.Send(PlatformEvent::Type::PointerDown, {50, 850});
    t.Send(PlatformEvent::Type::PointerUp, {50, 850});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    EXPECT_EQ(changes, std::vector<bool>{true});
}

// Records what the engine asks of the window's text entry.
class TextEntryWindow : public IWindow {
public:
    void PollEvents(std::vector<PlatformEvent>&) override {}
    void Present(const DrawList&) override {}
    Vec2 Size() const override { return {360, 640}; }
    Rect SafeArea() const override { return {0, 0, 360, 640}; }
    void WaitUntil(double) override {}
    double Now() const override { return 0; }
    bool IsMinimised() const override { return false; }
    void SetTextInput(bool on, Rect area) override {
        this->on = on;
        this->area = area;
        ++calls;
    }
    bool on = false;
    Rect area;
    int calls = 0;
};

TEST(Input, InputFieldTakesTypedTextNotKeyNames) {
    Board t;
    TextEntryWindow win;
    t.e.SetWindow(&win);
    Node* fn = MakeBox(t.canvas, "Field", {0, 1000, 400, 80});
    fn->AddComponent<UiImage>();
    auto* field = fn->AddComponent<InputField>();
    field->characterLimit = 6;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    auto send = [&](PlatformEvent::Type type, const char* what) {
        PlatformEvent ev;
        ev.type = type;
        (type == PlatformEvent::Type::Key ? ev.key : ev.text) = what;
        t.e.PushEvent(ev);
        t.e.Step(0.016f);
    };
    const auto Key = PlatformEvent::Type::Key;
    const auto Typed = PlatformEvent::Type::Text;

    send(Typed, "a");  // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(win.on);
    t.Send(PlatformEvent::Type::PointerDown, {50, 1020});
    t.Send(PlatformEvent::Type::PointerUp, {50, 1020});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(win.on);  // the window opens text entry over the field (screen pixels: half the reference)
    EXPECT_FLOAT_EQ(win.area.y, 500);
    EXPECT_FLOAT_EQ(win.area.w, 200);

    send(Key, "A");     // a key name is the key, not what it types
    send(Key, "Left");
    send(Typed, "H\xc3\xa9");  // shift and accents come already applied
    send(Typed, "\t\x01 ");     // control characters dropped, the space kept
    send(Typed, "\xff!");       // a stray byte does not cut into what follows
    send(Key, "Backspace");
    send(Key, "Backspace");
    EXPECT_EQ(field->text(), "H\xc3\xa9");
    send(Typed, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99");  // cut at the limit, by character
    EXPECT_EQ(field->text(), "H\xc3\xa9\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7");
    send(Key, "Backspace");
    send(Key, "Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "H\xc3\xa9\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    EXPECT_FALSE(win.on);
    EXPECT_EQ(win.calls, 2);
    t.e.SetWindow(nullptr);
}
