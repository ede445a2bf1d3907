#include "game/board/BoardLinks.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/SettingsUI.h"

// The settings' test code credits the coins.
void InstallSettingsLinks() {
    SettingsUI::addTestCoins = [](int64_t n) { BoardLinks::AddCoins(n); };
}
