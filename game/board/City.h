#pragma once
// One city's saved state: its board of 25 slots, level, experience, discoveries and counters.
// The field order is the order of the members in the stored JSON record (see CityRecord.h).
#include <array>
#include <cstdint>
#include <vector>

#include "game/board/Building.h"

class City {
public:
    static constexpr int BUILDING_GOT_SIZE = 50;
    static constexpr int SLOT_COUNT = 25;
    // Past about level 125 the experience to the next level no longer fits an int64; no play gets near.
    static constexpr int32_t kMaxPlayerLevel = 200;
    // The rebuild button shows only below two rebuilds; anything far above that is a damaged record.
    static constexpr int32_t kMaxRebuildCount = 100;

    // The player level a slot opens at: the first six are open from the start, then one more per level
    // up to slot 24 at level 20.
    static constexpr int32_t SlotLevelToUnlock(int index) { return index < 6 ? 1 : index - 4; }

    int64_t exp = 0;              // experience since the last rebuild
    int32_t discover = 1;         // highest level ever reached here; survives rebuilds
    int32_t discoverRebuild = 1;  // highest level reached since the last rebuild
    float timeOfDiscoverUp = 0;   // minutes since the last discovery
    int32_t level = 1;
    int32_t maxLevel = 1;
    float timeOfLevelUp = 0;  // minutes since the last level-up
    int32_t buyCount = 0;
    int32_t mergeCount = 0;
    int32_t tapTap = 0;
    int32_t openNormal = 0;
    int32_t openMystery = 0;  // mystery and free chests
    int32_t watchVideoCount = 0;
    int32_t spawnLevel = 1;
    int32_t rebuildCount = 0;
    // The board by slot index. A null entry and an entry with id 0 both mean an empty slot.
    std::array<BuildingPtr, SLOT_COUNT> buildings{};
    // BuildingGot[L-1] = houses of level L obtained by merging or from a normal chest.
    std::vector<int32_t> BuildingGot = std::vector<int32_t>(BUILDING_GOT_SIZE, 0);

    // True when the slot holds nothing or a building with id 0; also for an index off the board.
    bool IsEmpty(int index) const;
    // Pads an older, shorter BuildingGot with zeros up to BUILDING_GOT_SIZE.
    void CheckBuildingGotSize();
    // Back to a fresh board and level; keeps `discover`, the two minute counters and counts the rebuild.
    void Rebuild();
};
