#include "game/economy/EconomyLinks.h"
#include "game/goals/FeatureGuideManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/main/FeatureLinks.h"
#include "game/rewards/MysteryUI.h"
#include "game/services/backend/NetworkData.h"

// Videos follow the backend's ad switch; auto merge, the offline earnings and the shop's tutorial buy
// ask whether the tutorial is on screen; the idle hint holds back while the tutorial or a feature guide
// points its own finger; auto merge waits while the mystery dialog decides what its
// chest becomes.
void InstallEconomyLinks() {
    EconomyLinks& links = EconomyLinks::Current();
    links.openAd = [] { return NetworkData::Instance().GetOpenAd(); };
    links.tutorialRunning = [] { return TutorialNewManager::IsInTutorial(); };
    links.guideShowing = [] { return FeatureGuideManager::instance && FeatureGuideManager::instance->showing(); };
    links.mysteryShown = [] { return MysteryUI::IsShowingNow(); };
}
