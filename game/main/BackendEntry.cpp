#include "game/main/BackendEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/services/backend/BackendFeature.h"
#include "game/shell/web/PhoneEntrance.h"

void RegisterBackendFeature() {
    MainSceneHooks::Add(BackendFeature::kHookName, [](eng::Node* canvas) {
        if (!canvas) return;
        BackendFeature::Attach(canvas, PhoneEntrance::Attach(canvas));
    });
}
