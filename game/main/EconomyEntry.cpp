#include "game/main/EconomyEntry.h"

#include "game/economy/EconomyFeature.h"
#include "game/main/MainSceneHooks.h"

void RegisterEconomyFeature() {
    EconomyFeature::Setup();
    MainSceneHooks::Add(EconomyFeature::kHookName, &EconomyFeature::Attach);
}
