#include "game/shell/SettingsLinks.h"

#include "engine/base/Log.h"

SettingsLinks& SettingsLinks::Current() {
    static SettingsLinks links;
    return links;
}

void SettingsLinks::DefaultAddTestCoins(int64_t) { eng::Log::Warn("SettingsUI", "no coin balance to credit"); }
