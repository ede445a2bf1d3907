#pragma once
// The opening animation of a dialog's panel, played each time the panel becomes visible: it flies out of
// `startFromTheObject` (0.3 s, in-quad), grows from 0.1 (0.15 s after 0.15 s, in-quad) and, with
// `fadeGroup`, fades in (0.3 s, in-out cubic). With `setUpdate` it plays on real time, so it runs while
// the game's time scale is 0. The panel's resting place, size and opacity are taken when it is created.
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
}

class BaseDialog : public eng::Component {
public:
    eng::Handle<eng::Node> startFromTheObject;
    eng::Handle<eng::Node> startFromTheObject2;
    bool setUpdate = true;
    bool fadeGroup = true;

    void Awake() override;
    void OnEnable() override;

private:
    eng::Vec2 restPosition_;
    eng::Vec2 restScale_{1, 1};
    float restOpacity_ = 1;
};

// The simplest dialog: Show() shows the panel, OnClose() and OnConfirm() hide it.
class BaseCommonDialog : public eng::Component {
public:
    eng::Handle<eng::Node> _panel;  // the node itself when unset
    void Show();
    void OnClose();
    void OnConfirm();

private:
    eng::Node* Panel() const;
};

// The short transient message.
class ToastUtils {
public:
    static void show(std::string_view msg);
};
