#include "game/main/ServicesEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/services/ServicesFeature.h"

void RegisterServicesFeature() {
    ServicesFeature::Setup();
    MainSceneHooks::Add(ServicesFeature::kHookName, &ServicesFeature::Attach);
}
