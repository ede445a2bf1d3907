#pragma once
// Pointer event handlers. A component implements the interfaces it wants; the input system sends each
// event to the first component up the parent chain (from the node hit) that implements it.
//
// On release the order is: up, click (released on the pressed object without a drag), drop (on the
// target under the pointer, only when a drag had started), end drag. A cancelled pointer gets up and
// end drag, no click and no drop.
#include "engine/base/Math.h"

namespace eng {

class Node;

struct RaycastResult {
    Node* node = nullptr;     // topmost raycast target under the pointer (null: none)
    Vec2 screenPosition;
};

struct PointerEventData {
    Vec2 position;            // screen pixels
    Vec2 referencePosition;   // reference (canvas) units of the main canvas
    Vec2 delta;               // screen pixels since the previous event
    Vec2 pressPosition;       // screen pixels where the press began
    Node* pointerPress = nullptr;  // object that received the press
    Node* pointerDrag = nullptr;   // object being dragged (null when no drag handler)
    Node* pointerEnter = nullptr;  // object the pointer is over
    RaycastResult raycast;         // what is under the pointer now
    bool dragging = false;
    bool cancelled = false;
    bool used = false;             // a handler may set it; the system does not read it
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
// Keys and typed text (the focused input field).
struct IKeyHandler {
    virtual ~IKeyHandler() = default;
    // `key` is a key name ("Backspace", "Return", "Escape", "A", "F1"): what was pressed, not what it types.
    virtual void OnKey(const char* key) = 0;
    // Typed text in UTF-8, one or more characters (shift, layouts and the input method already applied).
    virtual void OnText(const char* utf8) = 0;
};

}  // namespace eng
