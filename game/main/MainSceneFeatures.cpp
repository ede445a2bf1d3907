#include "game/main/MainSceneFeatures.h"

// One line per feature: each Register function adds its MainSceneHooks (and the board links it owns).
void RegisterMainSceneFeatures() {
    static bool done = false;
    if (done) return;
    done = true;
}
