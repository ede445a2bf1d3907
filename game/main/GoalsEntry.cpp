/*
 * Sets up the goals feature, then registers its main scene hook.
 */
#include "game/main/GoalsEntry.h"

#include "game/goals/GoalsFeature.h"
#include "game/main/MainSceneHooks.h"

void RegisterGoalsFeature() {
    GoalsFeature::Setup();
    MainSceneHooks::Add(GoalsFeature::kHookName, &GoalsFeature::Attach);
}
