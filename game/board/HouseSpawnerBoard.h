#pragma once
// What the spawner and the level progress need from the board: free tanks, house views, the AD tank and
// the tank layout. The main scene's board answers through MergeManager (HouseSpawnerMergeBoard); tests
// give a small fake.
#include <cstdint>

#include "game/board/Building.h"

namespace eng {
class Node;
}

class HouseSpawnerBoard {
public:
    virtual ~HouseSpawnerBoard() = default;

    // Index of the first usable empty tank that nothing is moving into; -1 when there is none.
    virtual int FreeSlotIndex() const = 0;
    virtual int32_t FreeSlotCount() const = 0;
    // Builds the house view of a new building in a tank (the spawner then records it in the city).
    virtual bool CreateHouseView(int slotIndex, const BuildingPtr& building) = 0;
    // The locked tank a video can open; -1 when there is none.
    virtual int ADSlotIndex() const = 0;
    // The "more tanks" hint on the AD tank.
    virtual void SetMoreSlotHint(bool running) = 0;
    // Usable tanks.
    virtual int32_t ActiveSlotCount() const = 0;

    // Tank layout, for the level progress.
    virtual int SlotCount() const = 0;
    virtual int32_t LevelToUnlock(int slotIndex) const = 0;
    virtual void SetSlotShown(int slotIndex, bool shown) = 0;
    virtual void SetADGridState(int slotIndex, bool adGrid) = 0;
    // The tanks' container and the drag layer, zoomed together; null when the board has none.
    virtual eng::Node* GridNode() const = 0;
    virtual eng::Node* DragLayer() const = 0;
    // Height of one grid cell in the container's units.
    virtual float CellHeight() const = 0;
};
