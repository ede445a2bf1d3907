#include "game/shell/DialogManager.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

void DialogManager::Awake() {
    if (!Instance) Instance = this;
}

void DialogManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DialogManager::Update(float) {
    // Whether a dialog shows only changes when a node is shown, hidden, added or removed.
    const uint64_t version = engine().treeVersion();
    if (version == checkedTreeVersion_) return;
    checkedTreeVersion_ = version;
    CheckDialogShowOrHide([this](bool present) { DialogStateChange(present); });
}

void DialogManager::CheckDialogShowOrHide(const std::function<void(bool)>& callback) {
    eng::Node* layer = dialogCanvas ? dialogCanvas.Get() : node();
    bool present = false;
    if (layer && layer->activeInHierarchy())
        for (auto& child : layer->children())
            if (child->activeSelf()) {
                present = true;
                break;
            }
    if (present == isDialogPresentLast) return;
    isDialogPresentLast = present;
    if (callback) callback(present);
}

void DialogManager::DialogStateChange(bool) {}
