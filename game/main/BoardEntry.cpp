#include "game/main/BoardEntry.h"

#include "game/board/BoardFeature.h"
#include "game/board/CityManager.h"
#include "game/economy/CoinsBar.h"
#include "game/main/BoardStateDump.h"
#include "game/main/MainSceneHooks.h"
#include "game/services/DebugHelper.h"

void RegisterBoardFeature() {
    BoardFeature::Setup();
    BoardStateDump::Register();
    // The mystery-box level limits follow the debug settings (their defaults while debug mode is off).
    MainSceneHooks::Add("mystery limits", [](eng::Node*) {
        CityManager::Instance().SetMysteryLimitProviders([] { return DebugHelper::Instance().getLimitLevel12(); },
                                                         [] { return DebugHelper::Instance().getLessThan3(); });
    });
    // The top bar's coins and income first, then the board's own widgets.
    MainSceneHooks::Add(BoardFeature::kHookName, [](eng::Node* canvas) {
        CoinsBar::Build(canvas);
        BoardFeature::Attach(canvas);
    });
}
