#pragma once
// Turns platform pointer events into handler calls (see PointerEvents.h). One pointer at a time: a
// second press while one is down is ignored. A drag starts once the pointer has moved dragThreshold
// reference units from the press.
#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/platform/Window.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

namespace eng {

class Engine;
class Component;

class InputSystem {
public:
    explicit InputSystem(Engine& engine) : engine_(engine) {}

    float dragThreshold = 10;  // reference units
    bool enabled = true;
    // Always one pointer at a time; the game's start-up switches multi-touch off explicitly.
    bool multiTouchEnabled = false;

    void HandleEvent(const PlatformEvent& e);
    // Topmost active raycast target at a screen point (null: none).
    Node* Raycast(Vec2 screen);
    bool pointerDown() const { return down_; }
    bool dragging() const { return dragging_; }
    Node* pressed() const { return press_.Get(); }
    Node* dragged() const { return drag_.Get(); }

    // Keys go to this handler (an input field takes focus by setting itself).
    void SetFocus(Component* c) { focus_ = c; }
    Component* focus() const { return focus_.Get(); }
    // Clears the pointer state (for a scene change); sends nothing.
    void Reset();

private:
    void Down(Vec2 p);
    void Move(Vec2 p);
    void Up(Vec2 p, bool cancelled);
    void UpdateHover(Vec2 p);
    void Fill(Vec2 p);
    Node* RaycastNode(Node* n, const NodeFrame& f, const Affine& rootToScreen, Vec2 p);

    Engine& engine_;
    PointerEventData data_;
    bool down_ = false;
    bool dragging_ = false;
    Vec2 last_;
    Handle<Node> press_;      // node holding the down/up handler
    Handle<Node> click_;      // node holding the click handler at press time
    Handle<Node> drag_;       // node holding the drag handlers
    Handle<Node> enter_;      // node holding the enter/exit handler under the pointer
    Handle<Node> hit_;        // raycast hit under the pointer
    Handle<Component> focus_;
};

}  // namespace eng
