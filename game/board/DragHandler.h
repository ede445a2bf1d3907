#pragma once
// Turns one finger on a house view into a drag: the press lifts the house onto the drag layer, the drag
// follows the finger, the release flies it home unless a drop (ItemSlot, BuildingTrash) takes over.
#include "engine/base/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

class MergeHouse;
class ItemSlot;

class DragHandler : public eng::Component,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler,
                    public eng::IBeginDragHandler,
                    public eng::IDragHandler,
                    public eng::IEndDragHandler {
public:
    // Lift above the finger, in reference units (the house stays visible above the fingertip).
    static constexpr float kPressLift = 30;
    static constexpr float kDragLift = 20;
    static constexpr float kFlyBackSeconds = 0.13f;

    // The house being dragged, and the slot it came from (after a swap: the slot it went to).
    static inline eng::Handle<MergeHouse> itemBeingDragged;
    static inline eng::Handle<ItemSlot> startParent;

    eng::Vec2 startPosition;  // root-space position when pressed
    bool canDrag = true;

    // Empties the city slot of startParent.
    static void RemoveOriginal();

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

private:
    MergeHouse* house() const;
    eng::Node* picture() const;
};
