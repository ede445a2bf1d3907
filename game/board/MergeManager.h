#pragma once
// The board: its tanks in index order, the house template, the drag layer and the chest pictures. It
// finds free tanks for the spawner and the shop and shows the rebuild button and bonus.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "game/board/Building.h"

class ItemSlot;
class MergeHouse;
struct EventArgs;
namespace eng {
class Node;
}

class MergeManager : public eng::Component {
public:
    static inline MergeManager* instance = nullptr;

    // itemSlots[i] is the tank whose index is i.
    std::vector<eng::Handle<ItemSlot>> itemSlots;
    std::string houseTemplate = "MergeHouse";
    eng::Handle<eng::Node> dragParent;
    // One chest picture per ChestType value.
    std::array<std::string, 5> chests{"Sprites/Box/chest_normal", "Sprites/Box/chest_mystery", "Sprites/Box/chest_free",
                                      "Sprites/Box/chest_postcard", "Sprites/Box/chest_golden_egg"};
    eng::Handle<eng::Node> btnRebuild, badge, increaceUI;
    eng::Handle<eng::Text> increaceUpText;
    bool isHouseSwapingOrMoving = false;

    ItemSlot* GetFreeItemSlot() const;
    int32_t GetFreeItemSlotCount() const;
    ItemSlot* GetAdGridItemSlot() const;
    int32_t GetActiveSlotCount() const;
    ItemSlot* GetSlot(int index) const;
    bool IsHouseSwapingOrMoving() const { return isHouseSwapingOrMoving; }
    void SetHouseSwaping(bool flag) { isHouseSwapingOrMoving = flag; }
    void RefreshRebuildInfo();
    // Creates a house view for `b` in a slot (the spawner and the slot's own set-up use it).
    MergeHouse* CreateHouseView(ItemSlot& slot, const BuildingPtr& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool IsFree(const ItemSlot& s);
    void OnCityChange(void* sender, EventArgs* args);
    // Destroys the house views that are off their tanks (held, flying home, swapping).
    void DropHousesInTheAir();
    void OnRebuildDiscover(void* sender, EventArgs* args);
    bool subscribed_ = false;
    bool rebuildShown_ = false;
};
