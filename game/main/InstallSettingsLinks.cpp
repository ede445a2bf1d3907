#include "game/board/BoardLinks.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/SettingsLinks.h"

// The settings' test code credits the coins.
void InstallSettingsLinks() {
    SettingsLinks links;
    links.addTestCoins = [](int64_t n) { BoardLinks::AddCoins(n); };
    SettingsLinks::Current() = std::move(links);
}
