#include "game/board/HouseSpawnerLinks.h"

#include "engine/base/Log.h"

HouseSpawnerLinks& HouseSpawnerLinks::Current() {
    static HouseSpawnerLinks links;
    return links;
}

void HouseSpawnerLinks::ShowNoSlotTip() const {
    if (showNoSlotTip) showNoSlotTip();
    else eng::Log::Info("HouseSpawner", "no free tank for the bought house");
}

void HouseSpawnerLinks::ShowNotice(std::string_view content, std::string_view title) const {
    if (showNotice) showNotice(content, title);
    else eng::Log::Info("Notice", std::string(title) + " " + std::string(content));
}
