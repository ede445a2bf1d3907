#include "game/main/ShareEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/shell/share/ShareFeature.h"

void RegisterShareFeature() { MainSceneHooks::Add(ShareFeature::kHookName, &ShareFeature::Attach); }
