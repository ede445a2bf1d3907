#include "game/main/WebEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/shell/web/WebFeature.h"

void RegisterWebFeature() { MainSceneHooks::Add(WebFeature::kHookName, &WebFeature::Attach); }
