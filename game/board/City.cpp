#include "game/board/City.h"

#include <string>

#include "engine/base/Log.h"

bool City::IsEmpty(int index) const {
    if (index < 0 || index >= SLOT_COUNT) return true;
    const BuildingPtr& b = buildings[static_cast<size_t>(index)];
    return !b || b->IsEmpty();
}

void City::CheckBuildingGotSize() {
    if (BuildingGot.size() >= static_cast<size_t>(BUILDING_GOT_SIZE)) return;
    const size_t old = BuildingGot.size();
    BuildingGot.resize(BUILDING_GOT_SIZE, 0);
    eng::Log::Info("City", "UpgradeBuildingGotSize, now=" + std::to_string(old) + ", new=" +
                               std::to_string(BUILDING_GOT_SIZE));
}

void City::Rebuild() {
    discoverRebuild = 1;
    level = 1;
    maxLevel = 1;
    spawnLevel = 1;
    exp = 0;
    tapTap = 0;
    openNormal = 0;
    openMystery = 0;
    watchVideoCount = 0;
    buyCount = 0;
    mergeCount = 0;
    if (rebuildCount < INT32_MAX) ++rebuildCount;
    for (BuildingPtr& b : buildings) b.reset();
    BuildingGot.assign(BUILDING_GOT_SIZE, 0);
}
