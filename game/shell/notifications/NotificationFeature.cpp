/*
 * Adds the notification nodes a canvas needs. Each one is looked up before it is made, so Attach
 * can run again after a scene load without doubling anything.
 */
#include "game/shell/notifications/NotificationFeature.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/shell/notifications/AndroidNotification.h"
#include "game/services/notifications/Notification.h"
#include "game/shell/notifications/NotificationCenter.h"
#include "game/services/notifications/NotificationUtils.h"

void NotificationFeature::Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    // A second center would replace the show callback of the first, and would clear it when
    // destroyed.
    if (engine.Find(std::string("/") + NotificationCenter::kNodeName) == nullptr)
        engine.CreateRoot(NotificationCenter::kNodeName, engine.persistentScene())->AddComponent<NotificationCenter>();
    // Without a dialog canvas this step is skipped, and NotificationCenter::Show builds the banner
    // when it first needs one.
    if (eng::Node* dialogs = engine.Find(NotificationCenter::kDialogCanvas);
        dialogs && dialogs->Find(NotificationCenter::kBannerName) == nullptr)
        NotificationCenter::BuildBanner(dialogs);
    if (canvas->Find(kPlannerNode) == nullptr) {
        eng::Node* n = engine.CreateNode(kPlannerNode, canvas);
        n->AddComponent<Notification>();
        n->AddComponent<AndroidNotification>();
    }
}

