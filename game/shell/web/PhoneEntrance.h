#pragma once
// The phone-lottery entrance on the main screen: hidden until the backend's "/config" reply switches it
// on; a tap opens the lottery page (WebLinks::OpenPhonePage).
#include "engine/scene/Component.h"

class PhoneEntrance : public eng::Component {
public:
    static constexpr const char* kNodeName = "PhoneEntrance";
    void OnClick();
    // The hidden entrance button under `parent` (upper left, below the top bar, left of the goal icons).
    static eng::Node* Build(eng::Node* parent);
    // The entrance on the main scene's canvas, built once under the launch screen.
    static eng::Node* Attach(eng::Node* canvas);
};
