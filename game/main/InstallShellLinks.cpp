#include "game/board/BoardLinks.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelProgress.h"
#include "game/board/MergeManager.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SettingsUI.h"

// What the shell asks of the board and the coins: the open tanks and the AD tank for the no-slot tip,
// the coin balance for the settings' test code. Each looks the scene's component up when asked, so the
// answer follows the scene that is loaded; -1 means there is no board or no AD tank.
void InstallShellLinks() {
    RouterManager::gridCountProvider = []() -> int32_t {
        if (LevelProgress* lp = LevelProgress::instance; lp && lp->board) return lp->GetGridCount();
        if (MergeManager* mm = MergeManager::instance) return mm->GetActiveSlotCount();
        return -1;
    };
    RouterManager::adGridSlotProvider = []() -> int32_t {
        MergeManager* mm = MergeManager::instance;
        ItemSlot* s = mm ? mm->GetAdGridItemSlot() : nullptr;
        return s ? s->index : -1;
    };
    SettingsUI::addTestCoins = [](int64_t n) { BoardLinks::AddCoins(n); };
}
