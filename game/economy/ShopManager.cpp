#include "game/economy/ShopManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/board/BoardHouses.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/BuildingTable.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/StaticDataExtensions.h"
#include "game/economy/EconomyStore.h"

namespace {
constexpr const char* kTag = "ShopManager";
}

// ---- items ----

const BuildingSData* ShopItem::staticData() const {
    if (!staticData_ || staticData_->id != id) {
        const DataDict<BuildingSData>* table = BuildingTable::Get();
        staticData_ = table ? table->Find(id) : nullptr;
    }
    return staticData_;
}

int32_t ShopItem::level() const {
    const BuildingSData* row = staticData();
    return row ? row->level : 0;
}

int64_t ShopItem::getStartPrice() const {
    const BuildingSData* row = staticData();
    return row ? StaticDataExtensions::GetBasePrice(*row) : 0;
}

int64_t ShopItem::PriceFor(int64_t basePrice, int32_t times) {
    if (times <= 0) return basePrice;
    const float factor = std::exp(static_cast<float>(times - 1) * 0.2f);
    return std::max<int64_t>(0, SaturatingFloatToInt64(factor * static_cast<float>(basePrice)));
}

int64_t ShopItem::getPrice() const { return PriceFor(getStartPrice(), buyTimes); }

// ---- the record ----

std::string ShopItemListModel::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ShopItemData& d : shopItemDataList) {
        nlohmann::ordered_json j;
        j["buyTimes"] = d.buyTimes;
        j["id"] = d.id;
        j["name"] = d.name;
        j["level"] = d.level;
        j["image"] = d.image;
        j["city"] = d.city;
        j["adUnlock"] = d.adUnlock;
        j["unlocked"] = d.unlocked;
        list.push_back(std::move(j));
    }
    nlohmann::ordered_json root;
    root["shopItemDataList"] = std::move(list);
    return root.dump();
}

std::optional<ShopItemListModel> ShopItemListModel::FromJson(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    auto list = root.find("shopItemDataList");
    if (list == root.end() || !list->is_array()) return std::nullopt;
    ShopItemListModel model;
    for (const nlohmann::json& e : *list) {
        if (!e.is_object()) continue;
        auto id = e.find("id");
        if (id == e.end() || !id->is_number_integer()) continue;
        const int64_t idValue = id->get<int64_t>();
        if (idValue < INT32_MIN || idValue > INT32_MAX) continue;
        ShopItemData d;
        d.id = static_cast<int32_t>(idValue);
        if (auto b = e.find("buyTimes"); b != e.end() && b->is_number_integer()) {
            const int64_t v = b->get<int64_t>();
            d.buyTimes = static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX));
        }
        if (auto a = e.find("adUnlock"); a != e.end() && a->is_boolean()) d.adUnlock = a->get<bool>();
        if (auto u = e.find("unlocked"); u != e.end() && u->is_boolean()) d.unlocked = u->get<bool>();
        model.shopItemDataList.push_back(std::move(d));
    }
    return model;
}

// ---- the manager ----

ShopManager::ShopManager() {
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &ShopManager::OnCityChange);
    subscribed_ = true;
}

void ShopManager::Dispose() {
    if (!subscribed_) return;
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &ShopManager::OnCityChange);
    subscribed_ = false;
}

void ShopManager::Init() {
    // Each run starts from the store (and listens to city changes again after a bus reset).
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &ShopManager::OnCityChange);
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &ShopManager::OnCityChange);
    subscribed_ = true;
    tempNextGiftTime_ = INT64_MIN;
    if (!PersistenDataHelper::ReadString(kInitedKey, "").empty()) {
        LoadFromJson();
        return;
    }
    LoadFromCsv();
    SaveToJson();
    PersistenDataHelper::SetString(kInitedKey, "true");
}

void ShopManager::LoadFromCsv() {
    houseDict.clear();
    Citys.clear();
    const DataDict<BuildingSData>* table = BuildingTable::Get();
    if (!table) {
        eng::Log::Warn(kTag, "no building table; the shop is empty");
        return;
    }
    for (const BuildingSData* row : table->Rows()) {
        auto [it, added] = houseDict.try_emplace(row->group);
        if (added) Citys.push_back(row->group);
        ShopItem item;
        item.id = row->id;
        it->second.push_back(item);
    }
}

void ShopManager::SaveCity(const std::string& city) {
    ShopItemListModel model;
    for (const ShopItem& item : houseDict[city]) {
        ShopItemData d;
        d.buyTimes = item.buyTimes;
        d.id = item.id;
        d.adUnlock = item.adUnlock;
        d.unlocked = item.unlocked;
        model.shopItemDataList.push_back(std::move(d));
    }
    PersistenDataHelper::SetString(RecordKey(city), model.ToJson());
}

void ShopManager::SaveToJson() {
    for (const std::string& city : Citys) SaveCity(city);
}

void ShopManager::LoadFromJson() {
    LoadFromCsv();
    for (const std::string& city : Citys) {
        const std::string key = RecordKey(city);
        const std::optional<std::string> text = EconomyStore::ReadText(key);
        if (!text || text->empty()) continue;
        const std::optional<ShopItemListModel> model = ShopItemListModel::FromJson(*text);
        if (!model) {
            EconomyStore::KeepAside(key, "shop record does not parse; fresh items used");
            SaveCity(city);
            continue;
        }
        std::vector<ShopItem>& items = houseDict[city];
        for (const ShopItemData& d : model->shopItemDataList) {
            auto it = std::find_if(items.begin(), items.end(), [&](const ShopItem& i) { return i.id == d.id; });
            if (it == items.end()) continue;  // a building that no longer exists
            it->buyTimes = d.buyTimes;
            it->adUnlock = d.adUnlock;
            it->unlocked = d.unlocked;
        }
    }
}

void ShopManager::Rebuild() {
    const std::string& city = CityManager::Instance().currentCityName();
    for (ShopItem& item : ItemsOf(city)) {
        item.buyTimes = 0;
        item.adUnlock = false;
        item.unlocked = false;
    }
    SaveCity(city);
}

std::vector<ShopItem>& ShopManager::ItemsOf(const std::string& cityName) {
    if (houseDict.empty()) LoadFromJson();
    return houseDict[cityName];
}

std::vector<ShopItem>& ShopManager::CurrentItems() { return ItemsOf(CityManager::Instance().currentCityName()); }

ShopItem* ShopManager::ItemOfLevel(int32_t level) {
    std::vector<ShopItem>& items = CurrentItems();
    // The table lists a city's buildings by ascending level, so the item usually sits at level - 1.
    if (level >= 1 && static_cast<size_t>(level) <= items.size() && items[static_cast<size_t>(level - 1)].level() == level)
        return &items[static_cast<size_t>(level - 1)];
    for (ShopItem& item : items)
        if (item.level() == level) return &item;
    return nullptr;
}

void ShopManager::LoadGiftTime() {
    giftCity_ = CityManager::Instance().currentCityName();
    const int64_t now = eng::WallClock::NowMs();
    int64_t t = EconomyStore::ReadTicks(GiftKey(giftCity_), now);
    if (t > now + kGiftIntervalMs) {
        eng::Log::Warn(kTag, "next gift time lies further ahead than one gift interval; brought back");
        t = now + kGiftIntervalMs;
        EconomyStore::WriteTicks(GiftKey(giftCity_), t);
    }
    tempNextGiftTime_ = t;
}

int64_t ShopManager::ShopNextGiftTime() {
    if (tempNextGiftTime_ == INT64_MIN || giftCity_ != CityManager::Instance().currentCityName()) LoadGiftTime();
    // A clock set back while the game runs.
    const int64_t now = eng::WallClock::NowMs();
    if (tempNextGiftTime_ > now + kGiftIntervalMs) ShopNextGiftTime(now + kGiftIntervalMs);
    return tempNextGiftTime_;
}

void ShopManager::ShopNextGiftTime(int64_t t) {
    giftCity_ = CityManager::Instance().currentCityName();
    tempNextGiftTime_ = t;
    EconomyStore::WriteTicks(GiftKey(giftCity_), t);
}

bool ShopManager::shouldDisplayRedDot() {
    if (!CityManager::HasInstance() || !CityManager::Instance().currentCityPtr()) return false;
    return CityManager::Instance().currentCity().discoverRebuild > 4 && ShopNextGiftTime() <= eng::WallClock::NowMs();
}

void ShopManager::OnCityChange(void*, EventArgs*) { LoadGiftTime(); }

bool ShopManager::PlaceWonHouse(int32_t buildingId, SpawnSource source) {
    if (BoardHouses::HasFreeSlot() && BoardHouses::Place(buildingId, ChestType::normal, StatisticSource::DEFAULT, source))
        return true;
    eng::Log::Info(kTag, "no free tank for a house won by video; it waits for the next one");
    BuildingStackManager::Instance().GetStack().push_back(buildingId);
    return false;
}
