#include "game/board/ItemSlot.h"
#include "game/board/LevelProgress.h"
#include "game/board/MergeManager.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/RouterLinks.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/SushiFeature.h"

// What the router asks of the board: the open tanks and the AD tank for the no-slot tip. Each looks the
// scene's component up when asked, so the answer follows the scene that is loaded. Leaving the mini-game
// restarts the cool-down of its entry buttons (their red dots); the sushi feature loads and unloads the
// mini-game's scene.
void InstallRouterLinks() {
    RouterLinks links;
    links.gridCount = []() -> int32_t {
        if (LevelProgress* lp = LevelProgress::instance; lp && lp->board) return lp->GetGridCount();
        if (MergeManager* mm = MergeManager::instance) return mm->GetActiveSlotCount();
        return RouterLinks::DefaultGridCount();
    };
    links.adGridSlot = []() -> int32_t {
        MergeManager* mm = MergeManager::instance;
        ItemSlot* s = mm ? mm->GetAdGridItemSlot() : nullptr;
        return s ? s->index : RouterLinks::DefaultAdGridSlot();
    };
    links.resetCoolDown = [] {
        if (EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance) m->ResetCoolDownTimer();
    };
    // The mini-game is the sushi game.
    links.loadMiniGame = &SushiFeature::LoadScene;
    links.unloadMiniGame = &SushiFeature::UnloadScene;
    RouterLinks::Current() = std::move(links);
}
