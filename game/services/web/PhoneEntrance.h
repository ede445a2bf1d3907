#pragma once
// The phone-lottery entrance on the main screen: hidden until the backend's "/config" reply switches it
// on; a tap opens the lottery page.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

class PhoneEntrance : public eng::Component {
public:
    static constexpr const char* kNodeName = "PhoneEntrance";
    // Opens a page by address and source; installed by the page host.
    static inline std::function<void(const std::string& source)> openPhonePage;

    void OnClick();
    // The hidden entrance button under `parent` (upper left, below the top bar, left of the goal icons).
    static eng::Node* Build(eng::Node* parent);
};
