#pragma once
// The building table as the board reads it: the one of the game's main table registry. Null while no
// registry is loaded.
#include <cstdint>

#include "game/data/BuildingSData.h"

class BuildingTable {
public:
    static const DataDict<BuildingSData>* Get();
    // The row for an id, or null (logged like the registry's own lookups).
    static const BuildingSData* Find(int32_t id);
};
