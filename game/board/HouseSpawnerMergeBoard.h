#pragma once
// The main scene's board as the spawner and the level progress see it: MergeManager's tanks.
#include "game/board/HouseSpawnerBoard.h"

class HouseSpawnerMergeBoard final : public HouseSpawnerBoard {
public:
    int FreeSlotIndex() const override;
    int32_t FreeSlotCount() const override;
    bool CreateHouseView(int slotIndex, const BuildingPtr& building) override;
    int ADSlotIndex() const override;
    void SetMoreSlotHint(bool running) override;
    int32_t ActiveSlotCount() const override;
    int SlotCount() const override;
    int32_t LevelToUnlock(int slotIndex) const override;
    void SetSlotShown(int slotIndex, bool shown) override;
    void SetADGridState(int slotIndex, bool adGrid) override;
    eng::Node* GridNode() const override;
    eng::Node* DragLayer() const override;
    float CellHeight() const override;
};
