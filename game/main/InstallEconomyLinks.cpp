#include "game/economy/EconomyLinks.h"
#include "game/goals/TutorialNewManager.h"
#include "game/main/FeatureLinks.h"
#include "game/rewards/MysteryUI.h"
#include "game/services/backend/NetworkData.h"

// Videos follow the backend's ad switch; auto merge, the offline earnings and the shop's tutorial buy
// ask whether the tutorial is on screen; auto merge waits while the mystery dialog decides what its
// chest becomes.
void InstallEconomyLinks() {
    EconomyLinks& links = EconomyLinks::Current();
    links.openAd = [] { return NetworkData::Instance().GetOpenAd(); };
    links.tutorialRunning = [] { return TutorialNewManager::IsInTutorial(); };
    links.mysteryShown = [] { return MysteryUI::IsShowingNow(); };
}
