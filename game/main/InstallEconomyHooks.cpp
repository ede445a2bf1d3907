#include "game/economy/EconomyHooks.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/HapticManager.h"

// The light tap on the phone as a flying coin lands on the balance.
void InstallEconomyHooks() {
    EconomyHooks::SetLightHapticAction([] {
        if (HapticManager::instance) HapticManager::instance->Generate(UIFeedbackType::ImpactLight);
    });
}
