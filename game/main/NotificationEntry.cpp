#include "game/main/NotificationEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/shell/notifications/NotificationFeature.h"

void RegisterNotificationFeature() { MainSceneHooks::Add(NotificationFeature::kHookName, &NotificationFeature::Attach); }
