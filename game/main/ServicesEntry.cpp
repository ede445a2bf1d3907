#include "game/main/ServicesEntry.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/main/DebugUI.h"
#include "game/main/MainSceneHooks.h"
#include "game/services/ServicesFeature.h"
#include "game/shell/MessageHandler.h"

void RegisterServicesFeature() {
    ServicesFeature::Setup();
    MainSceneHooks::Add(ServicesFeature::kHookName, [](eng::Node* canvas) {
        if (!canvas) return;
        ServicesFeature::Attach(canvas);
        if (eng::Node* dialogs = canvas->engine().Find("/DialogCanvas")) {
            DebugUI::Register(dialogs);
            DebugUI::Instance();  // built hidden, so the screen checks see it
        }
        MessageHandler::Attach(canvas);
    });
}
