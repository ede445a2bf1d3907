#pragma once
// The haptic switch ("HAPTIC", 1 = on, absent = on) and the feedback requests. Generate drives the
// device's vibration while the switch is on; on a device without one it does nothing.
#include "engine/scene/Component.h"

enum class UIFeedbackType { Selection = 0, ImpactLight = 1, ImpactMedium = 2, ImpactHeavy = 3, Success = 4, Warning = 5, Error = 6 };

class HapticManager : public eng::Component {
public:
    static inline HapticManager* instance = nullptr;
    static constexpr const char* kHapticKey = "HAPTIC";

    bool isHaptic = true;

    bool IsHapticOn() const { return isHaptic; }
    void ChangeHapticSwitchState();
    // Whether the settings screen offers the switch (an A/B value, on in the shipped configuration).
    static bool ShouldShowHapticSetting();
    void Generate(UIFeedbackType type);

    void Awake() override;
    void OnDestroy() override;
};
