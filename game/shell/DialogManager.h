#pragma once
// Watches the dialog layer: a dialog is present while any child of `dialogCanvas` is active. When that
// changes, the state-change callback gets the new value. Features wait on isDialogPresent() (the
// discovery follow-up waits until no dialog is open).
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
}

class DialogManager : public eng::Component {
public:
    static inline DialogManager* Instance = nullptr;

    eng::Handle<eng::Node> dialogCanvas;  // the node it sits on when unset
    bool isDialogPresentLast = false;
    bool isVornIconShowed = false;

    bool isDialogPresent() const { return isDialogPresentLast; }
    // Checks the layer now; calls the callback with the new state when it changed.
    void CheckDialogShowOrHide(const std::function<void(bool)>& callback);
    void DialogStateChange(bool isDialogPresent);

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    uint64_t checkedTreeVersion_ = 0;  // the tree version of the last look from Update
};
