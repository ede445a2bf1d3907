#pragma once
// Tells the player, once a run, when their progress cannot be saved (a read-only or full disk, a store
// that refuses writes): the notice box with the text in their language. The log says why.
#include "engine/scene/Component.h"

class SaveWarning : public eng::Component {
public:
    static inline SaveWarning* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // True once the notice was shown in this run.
    static bool Shown() { return shown_; }
    // Tests start each run afresh.
    static void ResetForTests() { shown_ = false; }

private:
    static inline bool shown_ = false;
};
