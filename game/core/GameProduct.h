#pragma once
// The game's names as the engine uses them: the folders under the user's data, settings, cache and state
// folders and under share/, the window's title and the web view helper's program. The executable sets
// them first thing; tests that start the executable or share its lock files set the same.
#include "engine/base/AppIdentity.h"

inline eng::AppIdentity GameIdentity() {
    return {.productName = "finmerry", .windowTitle = "Finmerry", .webViewHelper = "finmerry-webview"};
}
