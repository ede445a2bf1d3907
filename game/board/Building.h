#pragma once
// One slot's content: a house of some level, still packed in its chest or open. The board views share
// these objects with the city record, so a Building is always held through a shared pointer.
#include <cstdint>
#include <memory>

#include "game/board/BoardTypes.h"

struct BuildingSData;

class Building {
public:
    int32_t id = 0;           // building table key; 0 = empty slot
    bool isUnpacked = false;  // false while the house is still a closed chest
    ChestType type = ChestType::normal;

    Building() = default;
    Building(int32_t id_, bool isUnpacked_, ChestType type_) : id(id_), isUnpacked(isUnpacked_), type(type_) {}

    // The table row of `id`, looked up on first use and cached. Null when the id has no row.
    const BuildingSData* staticData() const;
    // Sets `id` and refreshes the cached row.
    void SetID(int32_t newId);
    // Moves to the row's `upgrade`; false (and unchanged) on the last level or without a row.
    bool Upgrade();
    bool IsEmpty() const { return id == 0; }
    // A house that counts for income, merging and levels.
    bool IsOpenHouse() const { return id != 0 && isUnpacked; }

private:
    void Refresh() const;

    mutable const BuildingSData* _staticData = nullptr;
    mutable const BuildingSData* _postcardStaticData = nullptr;
    mutable int32_t _cachedId = 0;  // the id the cache was filled for
    mutable bool _cached = false;
};

using BuildingPtr = std::shared_ptr<Building>;

// The table row for a building id, or null. One place for the board's lookups.
const BuildingSData* FindBuildingRow(int32_t id);
