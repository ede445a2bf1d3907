#pragma once
// Starts the game and keeps it running: the managers that must exist first, the autosave every 5
// seconds (the changed keys and the waiting usage records), the activity record every 30 seconds, the
// minute counters, and the saves at pause, at losing focus and at quit (a phone often kills a
// backgrounded game without a quit).
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {
class Node;
}

class GameLifeCycle : public eng::Component {
public:
    static inline GameLifeCycle* instance = nullptr;
    static constexpr float kSaveInterval = 5.0f;
    static constexpr float kActivityInterval = 30.0f;
    static constexpr float kMinuteCounterSeconds = 6.0f;

    float timer = 0;
    float pastTime = 0;
    eng::Handle<eng::Node> rightBar, topBarNew, bottomBar, trashBtn, trashBtnNew;
    eng::Handle<eng::Node> shopRedDot, achievementRedDot, taskRedDot;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // The first-start time stamp, written when absent or empty.
    static void WriteFirstActiveTime();

private:
    eng::Routine MinuteCounter();
    bool duplicate_ = false;
};
