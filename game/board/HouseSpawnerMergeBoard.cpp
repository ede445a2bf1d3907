#include "game/board/HouseSpawnerMergeBoard.h"

#include "engine/scene/Node.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelProgress.h"
#include "game/board/MergeManager.h"

namespace {
MergeManager* Board() { return MergeManager::instance; }
ItemSlot* Slot(int i) { return Board() ? Board()->GetSlot(i) : nullptr; }
}  // namespace

int HouseSpawnerMergeBoard::FreeSlotIndex() const {
    ItemSlot* s = Board() ? Board()->GetFreeItemSlot() : nullptr;
    return s ? s->index : -1;
}

int32_t HouseSpawnerMergeBoard::FreeSlotCount() const { return Board() ? Board()->GetFreeItemSlotCount() : 0; }

bool HouseSpawnerMergeBoard::CreateHouseView(int slotIndex, const BuildingPtr& building) {
    ItemSlot* s = Slot(slotIndex);
    return s && Board()->CreateHouseView(*s, building) != nullptr;
}

int HouseSpawnerMergeBoard::ADSlotIndex() const {
    ItemSlot* s = Board() ? Board()->GetAdGridItemSlot() : nullptr;
    return s ? s->index : -1;
}

void HouseSpawnerMergeBoard::SetMoreSlotHint(bool running) {
    ItemSlot* s = Board() ? Board()->GetAdGridItemSlot() : nullptr;
    if (!s) return;
    if (running) s->StartMoreSlotTipsAnim();
    else s->StopMoreSlotTipsAnim();
}

int32_t HouseSpawnerMergeBoard::ActiveSlotCount() const { return Board() ? Board()->GetActiveSlotCount() : 0; }

int HouseSpawnerMergeBoard::SlotCount() const { return Board() ? static_cast<int>(Board()->itemSlots.size()) : 0; }

int32_t HouseSpawnerMergeBoard::LevelToUnlock(int slotIndex) const {
    ItemSlot* s = Slot(slotIndex);
    return s ? s->levelToUnlock : 1;
}

void HouseSpawnerMergeBoard::SetSlotShown(int slotIndex, bool shown) {
    if (ItemSlot* s = Slot(slotIndex)) {
        s->node()->SetActive(shown);
        if (shown) s->SetGridSprite();
    }
}

void HouseSpawnerMergeBoard::SetADGridState(int slotIndex, bool adGrid) {
    if (ItemSlot* s = Slot(slotIndex)) s->SetADGridState(adGrid);
}

eng::Node* HouseSpawnerMergeBoard::GridNode() const { return Board() ? Board()->node() : nullptr; }

eng::Node* HouseSpawnerMergeBoard::DragLayer() const { return Board() ? Board()->dragParent.Get() : nullptr; }

float HouseSpawnerMergeBoard::CellHeight() const {
    eng::Node* grid = GridNode();
    return grid ? grid->size().y / static_cast<float>(LevelProgress::MAX_ROW) : 0.f;
}
