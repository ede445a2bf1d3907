#include "game/board/Building.h"

#include <string>

#include "engine/base/Log.h"
#include "game/board/BuildingTable.h"

const BuildingSData* FindBuildingRow(int32_t id) {
    if (id == 0) return nullptr;
    return BuildingTable::Find(id);
}

void Building::Refresh() const {
    _staticData = FindBuildingRow(id);
    _postcardStaticData = _staticData;
    _cachedId = id;
    _cached = true;
}

const BuildingSData* Building::staticData() const {
    // The id may have been written directly (the spawner fills in fresh buildings that way).
    if (!_cached || _cachedId != id) Refresh();
    return _staticData;
}

void Building::SetID(int32_t newId) {
    id = newId;
    Refresh();
}

bool Building::Upgrade() {
    const BuildingSData* row = staticData();
    if (row == nullptr || row->upgrade == 0) return false;
    SetID(row->upgrade);
    return true;
}
