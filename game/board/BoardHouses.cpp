#include "game/board/BoardHouses.h"

#include "game/board/HouseSpawner.h"

namespace BoardHouses {

bool Running() { return HouseSpawner::instance != nullptr; }

bool HasFreeSlot() {
    const HouseSpawner* s = HouseSpawner::instance;
    return s && s->HasFreeSlot();
}

bool IsFull() {
    const HouseSpawner* s = HouseSpawner::instance;
    return !s || s->isGridFull;
}

void CheckGridState() {
    if (HouseSpawner* s = HouseSpawner::instance) s->CheckGridState();
}

bool Place(int32_t buildingId, ChestType chestType, StatisticSource statisticSource, SpawnSource source) {
    HouseSpawner* s = HouseSpawner::instance;
    return s && s->SpawnNewHouseDirect(buildingId, chestType, statisticSource, source);
}

void PlaceFree() {
    if (HouseSpawner* s = HouseSpawner::instance) s->SpawnFreeNewHouse();
}

void PlaceMysteryChest() {
    if (HouseSpawner* s = HouseSpawner::instance) s->BuffSpawnNewHouse();
}

int32_t MysteryChestId() {
    HouseSpawner* s = HouseSpawner::instance;
    return s ? HouseSpawner::GetBuildingIdByLevel(s->GetMysterySpawnLevel()) : 0;
}

}  // namespace BoardHouses
