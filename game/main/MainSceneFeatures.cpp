#include "game/main/MainSceneFeatures.h"

#include "game/main/BackendEntry.h"
#include "game/main/BoardEntry.h"
#include "game/main/CashOutEntry.h"
#include "game/main/CoreEntry.h"
#include "game/main/EconomyEntry.h"
#include "game/main/FeatureLinks.h"
#include "game/main/GoalsEntry.h"
#include "game/main/NotificationEntry.h"
#include "game/main/RewardsEntry.h"
#include "game/main/ServicesEntry.h"
#include "game/main/ShareEntry.h"
#include "game/main/ShellEntry.h"
#include "game/main/SushiEntry.h"
#include "game/main/TutorialEntry.h"
#include "game/main/WebEntry.h"

// The links between the subsystems, then one line per feature: each Register function runs the feature's
// process-wide set-up and adds its MainSceneHooks, in this order. Safe to call again: links are reinstalled
// and named hooks and resets replace themselves.
void RegisterMainSceneFeatures() {
    InstallFeatureLinks();
    RegisterCoreFeature();
    RegisterShellFeature();
    RegisterBoardFeature();
    RegisterEconomyFeature();
    RegisterServicesFeature();
    RegisterRewardsFeature();
    RegisterGoalsFeature();
    RegisterBackendFeature();
    RegisterNotificationFeature();
    RegisterSushiFeature();
    RegisterShareFeature();
    RegisterWebFeature();
    RegisterCashOutFeature();
    RegisterTutorialFeature();
}
