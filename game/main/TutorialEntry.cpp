#include "game/main/TutorialEntry.h"

#include "game/goals/TutorialFeature.h"
#include "game/main/MainSceneHooks.h"

void RegisterTutorialFeature() {
    TutorialFeature::Setup();
    MainSceneHooks::Add(TutorialFeature::kHookName, &TutorialFeature::Attach);
}
