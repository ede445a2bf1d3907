#include "game/shell/HapticManager.h"

#include "engine/platform/Feedback.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/ABTestHelper.h"

bool HapticManager::ShouldShowHapticSetting() { return ABTestHelper::Instance().HasHaptic(); }

void HapticManager::Awake() {
    if (!instance) instance = this;
    if (ShouldShowHapticSetting()) {
        isHaptic = PersistenDataHelper::ReadBool(kHapticKey, true);
    } else {
        PersistenDataHelper::SetInt(kHapticKey, 0);
        isHaptic = false;
    }
}

void HapticManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HapticManager::ChangeHapticSwitchState() {
    isHaptic = !isHaptic;
    PersistenDataHelper::SetInt(kHapticKey, isHaptic ? 1 : 0);
}

void HapticManager::Generate(UIFeedbackType type) {
    if (!isHaptic) return;
    eng::HapticKind kind = eng::HapticKind::Light;
    switch (type) {
        case UIFeedbackType::Selection:
        case UIFeedbackType::ImpactLight:
        case UIFeedbackType::Success: kind = eng::HapticKind::Light; break;
        case UIFeedbackType::ImpactMedium:
        case UIFeedbackType::Warning: kind = eng::HapticKind::Medium; break;
        case UIFeedbackType::ImpactHeavy:
        case UIFeedbackType::Error: kind = eng::HapticKind::Heavy; break;
    }
    eng::Haptics().Vibrate(kind);
}
