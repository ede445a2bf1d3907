#include "game/shell/ClickController.h"

#include "engine/scene/Time.h"

void ClickController::OnPointerClick(eng::PointerEventData&) { Click(); }

void ClickController::Click() {
    ++clicks_;
    if (clicks_ == 1) {
        left_ = timeLimit;
        onAtLeastOneClick.Invoke();
    } else if (clicks_ == 2) {
        left_ = timeLimit;
    } else {
        clicks_ = 0;
        onTripleClick.Invoke();
    }
}

void ClickController::Update(float) {
    if (clicks_ == 0) return;
    left_ -= eng::Time::unscaledDeltaTime();
    if (left_ > 0) return;
    const int n = clicks_;
    clicks_ = 0;
    if (n == 1) onSingleClick.Invoke();
    else onDoubleClick.Invoke();
}

void ClickController::OnDisable() { clicks_ = 0; }
