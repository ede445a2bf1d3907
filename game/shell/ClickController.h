#pragma once
// Tells single, double and triple clicks apart. The first click fires onAtLeastOneClick at once and
// onSingleClick once `timeLimit` has passed without another; a second click inside the window cancels
// the single and fires onDoubleClick after a fresh window; a third fires onTripleClick at once. The
// count starts over after each single, double or triple. Time is real time.
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

class ClickController : public eng::Component, public eng::IPointerClickHandler {
public:
    float timeLimit = 0.25f;
    eng::UiEvent<> onAtLeastOneClick;
    eng::UiEvent<> onSingleClick;
    eng::UiEvent<> onDoubleClick;
    eng::UiEvent<> onTripleClick;

    void OnPointerClick(eng::PointerEventData& e) override;
    // One click, as from the pointer.
    void Click();
    void Update(float dt) override;
    void OnDisable() override;
    int pendingClicks() const { return clicks_; }

private:
    int clicks_ = 0;
    float left_ = 0;  // seconds until the pending single or double fires
};
