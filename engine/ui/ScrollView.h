#pragma once
// Vertical scrolling: put it on the viewport node (it clips its children and catches drags); `content`
// is a child anchored to the viewport's top edge. Dragging moves the content; after release it glides
// and slows down. The offset stays between 0 (top) and content height - viewport height.
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Handle<Node> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<float> onValueChanged;   // the new offset

    void Awake() override;
    void Update(float dt) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    float offset() const;
    float maxOffset() const;
    void SetOffset(float offset);
    // 1 at the top, 0 at the bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float velocity() const { return velocity_; }

private:
    bool dragging_ = false;
    float velocity_ = 0;  // reference units per second, positive scrolls down the list
    float dragStartOffset_ = 0;
    float dragStartY_ = 0;
    float lastDragY_ = 0;
};

}  // namespace eng
