#include "game/main/ShellEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/shell/ShellScreens.h"

void RegisterShellFeature() {
    ShellScreens::Setup();
    MainSceneHooks::Add(ShellScreens::kHookName, &ShellScreens::Attach);
}
