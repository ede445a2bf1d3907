#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace eng {

void ScrollView::Awake() {
    node()->clipChildren = true;
    node()->raycastTarget = true;
}

float ScrollView::maxOffset() const {
    Node* c = content.Get();
    if (!c) return 0;
    return std::max(0.0f, c->size().y - node()->size().y);
}

float ScrollView::offset() const {
    Node* c = content.Get();
    return c ? -c->anchoredPosition.y : 0.0f;
}

void ScrollView::SetOffset(float o) {
    Node* c = content.Get();
    if (!c) return;
    o = std::clamp(o, 0.0f, maxOffset());
    if (-c->anchoredPosition.y == o) return;
    c->anchoredPosition.y = -o;
    onValueChanged.Invoke(o);
}

float ScrollView::verticalNormalizedPosition() const {
    const float m = maxOffset();
    return m <= 0 ? 1.0f : 1.0f - offset() / m;
}

void ScrollView::SetVerticalNormalizedPosition(float v) { SetOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * maxOffset()); }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    velocity_ = 0;
    dragStartOffset_ = offset();
    dragStartY_ = lastDragY_ = e.referencePosition.y;
}

void ScrollView::OnDrag(PointerEventData& e) {
    const float y = e.referencePosition.y;
    // Finger up = content up = larger offset.
    SetOffset(dragStartOffset_ + (dragStartY_ - y));
    // Drag events arrive in the input step, once per frame at most.
    const float dt = std::max(1e-3f, Time::unscaledDeltaTime());
    velocity_ = (lastDragY_ - y) / dt;
    lastDragY_ = y;
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollView::Update(float dt) {
    if (dragging_ || velocity_ == 0 || dt <= 0) return;
    const float before = offset();
    SetOffset(before + velocity_ * dt);
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1.0f || offset() == before) velocity_ = 0;
}

}  // namespace eng
