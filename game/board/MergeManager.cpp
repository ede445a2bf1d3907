#include "game/board/MergeManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/board/CityManager.h"
#include "game/board/DragHandler.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/core/EventManager.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"

bool MergeManager::IsFree(const ItemSlot& s) {
    return s.item() == nullptr && s.IsEnable() && !s.IsMoving() &&
           CityManager::Instance().currentCity().IsEmpty(s.index);
}

ItemSlot* MergeManager::GetFreeItemSlot() const {
    for (auto& h : itemSlots)
        if (ItemSlot* s = h.Get(); s && IsFree(*s)) return s;
    return nullptr;
}

int32_t MergeManager::GetFreeItemSlotCount() const {
    int32_t n = 0;
    for (auto& h : itemSlots)
        if (ItemSlot* s = h.Get(); s && IsFree(*s)) ++n;
    return n;
}

ItemSlot* MergeManager::GetAdGridItemSlot() const {
    for (auto& h : itemSlots)
        if (ItemSlot* s = h.Get(); s && s->isADGrid) return s;
    return nullptr;
}

int32_t MergeManager::GetActiveSlotCount() const {
    int32_t n = 0;
    for (auto& h : itemSlots)
        if (ItemSlot* s = h.Get(); s && s->IsEnable()) ++n;
    return n;
}

ItemSlot* MergeManager::GetSlot(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= itemSlots.size()) return nullptr;
    return itemSlots[static_cast<size_t>(index)].Get();
}

MergeHouse* MergeManager::CreateHouseView(ItemSlot& slot, const BuildingPtr& b) {
    eng::Node* view = engine().Instantiate(houseTemplate, slot.node());
    if (!view) return nullptr;
    view->anchoredPosition = {0, 0};
    view->localScale = {1, 1};
    auto* house = view->GetComponent<MergeHouse>();
    if (!house) {
        eng::Log::Error("MergeManager", "house template has no MergeHouse");
        engine().Destroy(view);
        return nullptr;
    }
    house->Init(b);
    return house;
}

void MergeManager::Awake() {
    instance = this;
    // The board's own count of free tanks is what the spawner and the city's red dot should see.
    CityManager::Instance().SetFreeSlotCountProvider([]() -> int32_t {
        return MergeManager::instance ? MergeManager::instance->GetFreeItemSlotCount() : 0;
    });
}

void MergeManager::Start() {
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::CityChange, this, &MergeManager::OnCityChange);
    bus.AddEventListener(EventDefine::MergeRebuildDiscover, this, &MergeManager::OnRebuildDiscover);
    subscribed_ = true;
    RefreshRebuildInfo();
}

void MergeManager::OnDestroy() {
    if (subscribed_) {
        auto& bus = EventManager::Instance();
        bus.RemoveEventListener(EventDefine::CityChange, this, &MergeManager::OnCityChange);
        bus.RemoveEventListener(EventDefine::MergeRebuildDiscover, this, &MergeManager::OnRebuildDiscover);
        subscribed_ = false;
    }
    if (instance == this) {
        instance = nullptr;
        CityManager::Instance().SetFreeSlotCountProvider(nullptr);
    }
}

void MergeManager::OnCityChange(void*, EventArgs*) {
    DropHousesInTheAir();
    // The views are rebuilt on a city change: no flight is left to clear the lock.
    isHouseSwapingOrMoving = false;
    RefreshRebuildInfo();
}

void MergeManager::DropHousesInTheAir() {
    // A house held by the finger or flying home sits on the drag layer; the house a swap sends across
    // sits on the board itself. Each still shows the city that was left, and its landing would write
    // into the new one: they go with their flights, and the record keeps them where they were.
    std::vector<eng::Node*> stale;
    bool held = false;
    for (eng::Node* layer : {dragParent.Get(), node()})
        if (layer)
            for (auto& c : layer->children())
                if (!c->destroyed() && c->GetComponent<MergeHouse>()) {
                    stale.push_back(c.get());
                    held = held || layer == dragParent.Get();
                }
    if (stale.empty()) return;
    for (eng::Node* n : stale) engine().Destroy(n);
    DragHandler::itemBeingDragged.Reset();
    DragHandler::startParent.Reset();
    // The finger's house is gone: the highlights and the trash go back as after a release.
    if (held) EventManager::Instance().DispatchEvent(EventDefine::EndDrag, nullptr, nullptr);
}

// A discovery can come from auto merge while the player's house is still in the air: only the
// landing clears the lock.
void MergeManager::OnRebuildDiscover(void*, EventArgs*) { RefreshRebuildInfo(); }

void MergeManager::RefreshRebuildInfo() {
    if (!ABTestHelper::Instance().HasRebuild()) return;
    const City& city = CityManager::Instance().currentCity();
    const bool shanghai = CityManager::Instance().currentCityName() == "Shanghai";
    const bool show = city.rebuildCount < 2 && city.discoverRebuild > (shanghai ? 29 : 19);
    if (show && !rebuildShown_) UsageAnalytics::Record("Marivane_Homepage_Recreate_Show");
    rebuildShown_ = show;
    if (btnRebuild) btnRebuild->SetActive(show);
    const bool bonus = city.rebuildCount > 0;
    if (badge) badge->SetActive(bonus);
    if (increaceUI) increaceUI->SetActive(bonus);
    if (increaceUpText) increaceUpText->SetText(std::to_string(city.rebuildCount * 10) + "%");
}
