#include "game/main/SushiEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/sushi/SushiFeature.h"

void RegisterSushiFeature() {
    SushiFeature::Setup();
    MainSceneHooks::Add(SushiFeature::kHookName, &SushiFeature::Attach);
}
