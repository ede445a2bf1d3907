#include "game/board/CityManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/BuildingTable.h"
#include "game/board/CityRecord.h"
#include "game/board/LevelProgress.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/PrefsDefine.h"
#include "game/core/TimeUtils.h"
#include "game/data/BuildingSData.h"
#include "game/data/GameDataHooks.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataExtensions.h"

namespace {

constexpr std::string_view kTag = "CityManager";
constexpr int32_t kDefaultMysteryLimitLevel = 12;
constexpr int32_t kDefaultMysteryLessThan = 3;

constexpr float kProductionCycleSeconds = 2.5f;

bool ValidIndex(int index) { return index >= 0 && index < City::SLOT_COUNT; }

// Coins per second of one house: its production per cycle over the cycle, in float32, truncated.
int64_t PerSecondOfLevel(int32_t level) {
    const float production = static_cast<float>(StaticDataExtensions::ProductionOfLevel(level));
    return SaturatingFloatToInt64(production / kProductionCycleSeconds);
}

// The income is read many times a second (labels, rewards); the table's levels are worked out once.
int64_t PerSecond(const BuildingSData& row) {
    constexpr int32_t kCachedLevels = 64;
    static const auto cache = [] {
        std::array<int64_t, kCachedLevels + 1> values{};
        for (int32_t l = 0; l <= kCachedLevels; ++l) values[static_cast<size_t>(l)] = PerSecondOfLevel(l);
        return values;
    }();
    if (row.level >= 0 && row.level <= kCachedLevels) return cache[static_cast<size_t>(row.level)];
    return PerSecondOfLevel(row.level);
}

}  // namespace

CityManager::CityManager() {
    spawnIdChange_ = true;
    EventManager::Instance().AddEventListener(EventDefine::ADVideoComplete, this, &CityManager::OnADVideoComplete);
    subscribed_ = true;
    // Every flush of the store writes a changed city record with it, whoever asked for the flush.
    PersistenDataHelper::AddFlushWriter(this, [this] { WriteRecordIfDirty(); });
    // The data lookups (quest rewards, item texts) read the city through these.
    GameDataHooks& hooks = GameDataHooks::Get();
    hooks.currentCityName = [] {
        return CityManager::HasInstance() ? CityManager::Instance().currentCityName() : std::string("Shanghai");
    };
    hooks.income = [] { return CityManager::HasInstance() ? CityManager::Instance().GetIncrease() : int64_t{0}; };
    Init();
}

CityManager::~CityManager() { PersistenDataHelper::RemoveFlushWriter(this); }

void CityManager::Dispose() {
    if (!subscribed_) return;
    PersistenDataHelper::RemoveFlushWriter(this);
    EventManager::Instance().RemoveEventListener(EventDefine::ADVideoComplete, this, &CityManager::OnADVideoComplete);
    subscribed_ = false;
}

// ---- keys ----------------------------------------------------------------------------------------

std::string CityManager::CityDataKey(const std::string& cityName) {
    return cityName + std::string(PrefsDefine::CURRENT_CITY_DATA);
}
std::string CityManager::CityDataBackupKey(const std::string& cityName) {
    return CityDataKey(cityName) + "_UNREADABLE";
}
std::string CityManager::PurchasedKey(const std::string& cityName) { return "IS_CITY_PURCHASED" + cityName; }
namespace {
constexpr std::string_view kFreeSlotPrefix = "FREE_ITEM_SLOT_BEFORE_CITY_CHANGE";
constexpr std::string_view kLastStopPrefix = "LAST_STOP_TIME";

// The red dots ask about the other city every second: their keys are built in a buffer each caller keeps,
// which has its room after the first call.
std::string_view ReusedKey(std::string& buffer, std::string_view prefix, std::string_view cityName) {
    buffer.assign(prefix);
    buffer.append(cityName);
    return buffer;
}
}  // namespace

std::string CityManager::FreeSlotKey(const std::string& cityName) {
    return std::string(kFreeSlotPrefix) + cityName;
}
std::string CityManager::LastStopTimeKey(const std::string& cityName) { return std::string(kLastStopPrefix) + cityName; }

// ---- loading and saving --------------------------------------------------------------------------

void CityManager::Init() {
    if (inited_) return;
    defaultCityName_ = "Shanghai";
    currentCityName_ = PersistenDataHelper::ReadString(PrefsDefine::CURRENT_CITY, defaultCityName_);
    if (currentCityName_.empty()) {
        eng::Log::Warn(kTag, "CURRENT_CITY is empty, using " + defaultCityName_);
        currentCityName_ = defaultCityName_;
    }
    GetCurrentCity();
    inited_ = true;
}

void CityManager::GetCurrentCity() {
    if (BuildingTable::Get() == nullptr) {
        // The city can be reached before start-up loaded the tables: load them now, as on any first use.
        if (std::optional<std::string> error = KelpStaticDataManager::Load()) eng::Log::Error(kTag, *error);
    }
    City& city = GetCity(currentCityName_);
    currentCity_ = cityDict_[currentCityName_];
    eng::Log::Info(kTag, "GetCity return " + CityRecord::ToJson(city));

    defaultId_ = 0;
    if (const DataDict<BuildingSData>* table = BuildingTable::Get(); table != nullptr && table->Count() > 0) {
        const std::vector<int32_t>& keys = table->Keys();
        defaultId_ = *std::min_element(keys.begin(), keys.end());
    } else {
        eng::Log::Error(kTag, "the building table is not loaded; default building id is 0");
    }
    // The discovery since the last rebuild follows the houses actually on the board.
    city.discoverRebuild = GetMaxBuildingLevel();
}

City& CityManager::GetCity(const std::string& cityName) {
    if (auto it = cityDict_.find(cityName); it != cityDict_.end()) return *it->second;

    const std::string key = CityDataKey(cityName);
    const std::optional<eng::PrefValue> stored = PersistenDataHelper::Store().Get(key);
    auto city = std::make_shared<City>();
    // A record that cannot be used is kept under the backup key before the new city replaces it.
    auto startOver = [&](const std::string& why) {
        PersistenDataHelper::KeepAside(key, why + "; started a new city");
        *city = GetNewCity(cityName);
        PersistenDataHelper::SetString(key, CityRecord::ToJson(*city));
    };
    const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (!stored) {
        *city = GetNewCity(cityName);
    } else if (!text) {
        startOver("is not a text record");
    } else if (text->empty()) {
        eng::Log::Warn(kTag, "the stored record of " + cityName + " is empty; started a new city");
        *city = GetNewCity(cityName);
    } else {
        CityRecordResult read = CityRecord::FromJson(*text, GetNewCity(cityName), LimitsFor(cityName));
        if (!read.parsed) {
            startOver("does not parse");
        } else if (!read.isCity) {
            startOver("is not a city record");
        } else {
            if (!read.notes.empty()) {
                std::string joined;
                for (const std::string& n : read.notes) joined += (joined.empty() ? "" : ", ") + n;
                PersistenDataHelper::KeepAside(key, "was repaired (" + joined + ")");
            }
            *city = std::move(read.city);
        }
        DropUnknownBuildings(*city, cityName);
        MoveHousesOutOfLockedSlots(*city, cityName);
    }
    city->CheckBuildingGotSize();
    cityDict_[cityName] = city;
    PersistenDataHelper::SetInt(PurchasedKey(currentCityName_), 1);
    return *city;
}

CityLimits CityManager::LimitsFor(const std::string& cityName) const {
    CityLimits limits;
    if (const DataDict<BuildingSData>* table = BuildingTable::Get(); table != nullptr && table->Count() > 0) {
        int32_t last = 0;
        for (const BuildingSData* row : *table) {
            if (row->group == cityName) last = std::max(last, row->level);
        }
        if (last > 0) limits.lastHouseLevel = last;
    }
    return limits;
}

void CityManager::MoveHousesOutOfLockedSlots(City& city, const std::string& cityName) const {
    const int32_t adLevel = PersistenDataHelper::ReadInt(LevelProgress::ADGridKey(cityName), 0, City::kMaxPlayerLevel, 0);
    const int32_t gridLevel = std::max(adLevel, city.level);
    auto open = [gridLevel](int i) { return gridLevel >= City::SlotLevelToUnlock(i); };
    for (int i = 0; i < City::SLOT_COUNT; ++i) {
        if (open(i) || city.IsEmpty(i)) continue;
        BuildingPtr& house = city.buildings[static_cast<size_t>(i)];
        int target = -1;
        for (int j = 0; j < City::SLOT_COUNT && target < 0; ++j) {
            if (open(j) && city.IsEmpty(j)) target = j;
        }
        if (target >= 0) {
            city.buildings[static_cast<size_t>(target)] = std::move(house);
            eng::Log::Warn(kTag, "city " + cityName + ": the house in locked slot " + std::to_string(i) +
                                     " moved to open slot " + std::to_string(target));
        } else {
            BuildingStackManager& stacks = BuildingStackManager::Instance();
            (cityName == "Shanghai" ? stacks.SHBuildingStack : stacks.GZBuildingStack).push_back(house->id);
            eng::Log::Warn(kTag, "city " + cityName + ": the house in locked slot " + std::to_string(i) +
                                     " waits for a free slot (the board is full)");
        }
        house = std::make_shared<Building>();
    }
}

void CityManager::DropUnknownBuildings(City& city, const std::string& cityName) const {
    if (BuildingTable::Get() == nullptr) return;  // nothing to check against; keep the board as stored
    for (size_t i = 0; i < city.buildings.size(); ++i) {
        BuildingPtr& b = city.buildings[i];
        if (!b || b->id == 0) continue;
        if (BuildingTable::Get()->Contains(b->id)) continue;
        eng::Log::Error(kTag, "city " + cityName + " slot " + std::to_string(i) + " holds building " +
                                  std::to_string(b->id) + " which has no table row; the slot is emptied");
        b = std::make_shared<Building>();
    }
}

City CityManager::GetNewCity(const std::string& cityName) const {
    City city;
    city.buildings[1] = GetGuideBuilding(cityName);
    city.buildings[2] = GetGuideBuilding(cityName);
    return city;
}

BuildingPtr CityManager::GetGuideBuilding(const std::string& cityName) const {
    return std::make_shared<Building>(cityName == "Shanghai" ? 10001 : 20001, false, ChestType::normal);
}

BuildingPtr CityManager::GetDefaultBuilding() const {
    return std::make_shared<Building>(defaultId_, false, ChestType::normal);
}

void CityManager::Save(bool force) {
    if (!shouldSave_ && !force) return;
    if (force) shouldSave_ = true;
    // The flush writer puts the record in; any other change waiting (the coins) goes in the same flush.
    PersistenDataHelper::Save();
}

void CityManager::WriteRecordIfDirty() {
    if (!shouldSave_ || !currentCity_) return;
    PersistenDataHelper::SetString(CityDataKey(currentCityName_), CityRecord::ToJson(*currentCity_));
    shouldSave_ = false;
}

void CityManager::ChangeCity(const std::string& cityName) {
    if (cityName.empty() || cityName == currentCityName_) return;
    Save(true);

    const std::string oldName = currentCityName_;
    PersistenDataHelper::SetString(LastStopTimeKey(oldName), TimeUtils::ToStoredText(eng::WallClock::NowMs()));
    PersistenDataHelper::SetInt(FreeSlotKey(oldName), FreeSlotCount());

    PersistenDataHelper::SetString(PrefsDefine::CURRENT_CITY, cityName);
    // The new city may stay unchanged (and so unsaved) for a while; make the switch itself durable.
    PersistenDataHelper::Save();
    currentCityName_ = cityName;
    GetCurrentCity();

    const int64_t away = SecondsSinceLastStop(cityName);
    // The cached spawn row belongs to the city just left: drop it before anyone reacts to the change.
    spawnIdChange_ = true;
    ChangeCityTimeArgs args;
    args.seconds = static_cast<int32_t>(std::clamp<int64_t>(away, 0, std::numeric_limits<int32_t>::max()));
    ++cityChangeSerial_;
    EventManager::Instance().DispatchEvent(EventDefine::CityChange, nullptr, &args);
    spawnIdChange_ = true;
}

int64_t CityManager::SecondsSinceLastStop(const std::string& cityName) const {
    thread_local std::string buffer;
    const std::string_view key = ReusedKey(buffer, kLastStopPrefix, cityName);
    if (!PersistenDataHelper::HasKey(key)) return 0;
    const std::string text = PersistenDataHelper::ReadString(key, "");
    const std::optional<int64_t> stoppedMs = TimeUtils::ParseStoredText(text);
    if (!stoppedMs) {
        eng::Log::Warn(kTag, "unreadable time under " + std::string(key) + ": " + text);
        return 0;
    }
    // Whole seconds, truncated; a stop time in the future (the clock was set back) counts as none.
    return std::max<int64_t>(0, (eng::WallClock::NowMs() - *stoppedMs) / 1000);
}

// ---- slots ---------------------------------------------------------------------------------------

void CityManager::SetBuilding(int index, BuildingPtr building) {
    if (!ValidIndex(index)) return;
    currentCity_->buildings[static_cast<size_t>(index)] = std::move(building);
    shouldSave_ = true;
}

void CityManager::MoveBuilding(int from, int to) {
    if (from == to || !ValidIndex(from) || !ValidIndex(to)) return;
    auto& slots = currentCity_->buildings;
    slots[static_cast<size_t>(to)] = std::move(slots[static_cast<size_t>(from)]);
    slots[static_cast<size_t>(from)] = nullptr;
    shouldSave_ = true;
}

void CityManager::SwapBuilding(int from, int to) {
    if (from == to || !ValidIndex(from) || !ValidIndex(to)) return;
    auto& slots = currentCity_->buildings;
    std::swap(slots[static_cast<size_t>(from)], slots[static_cast<size_t>(to)]);
    shouldSave_ = true;
}

// ---- counters ------------------------------------------------------------------------------------

namespace {
void Increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}
}  // namespace

void CityManager::BuyBuilding() {
    Increment(currentCity_->buyCount);
    shouldSave_ = true;
    EventManager::Instance().DispatchEvent(EventDefine::BuyHouse, nullptr, nullptr);
}

void CityManager::OpenChest(const Building& building, bool isInitBox) {
    // The chest itself changed (it is open now), so the city is dirty whatever gets counted.
    shouldSave_ = true;
    if (building.type == ChestType::normal && !isInitBox) {
        Increment(currentCity_->openNormal);
        if (const BuildingSData* row = building.staticData()) {
            GotBuilding(row->level);
        } else {
            eng::Log::Warn(kTag, "opened chest " + std::to_string(building.id) + " has no table row");
        }
    } else if (building.type == ChestType::mystery || building.type == ChestType::free) {
        Increment(currentCity_->openMystery);
    }
}

void CityManager::Merge(int32_t finalLevel) {
    Increment(currentCity_->mergeCount);
    GotBuilding(finalLevel);
    shouldSave_ = true;
}

void CityManager::GotBuilding(int32_t level) {
    std::vector<int32_t>& got = currentCity_->BuildingGot;
    if (level < 1 || static_cast<size_t>(level) > got.size()) return;
    Increment(got[static_cast<size_t>(level - 1)]);
    shouldSave_ = true;
}

bool CityManager::BuildingLevelUp(const BuildingSData* row, int32_t level) {
    City& city = *currentCity_;
    if (city.discover < level) {
        city.discover = level;
        shouldSave_ = true;
    }
    if (city.discoverRebuild >= level) return false;
    city.discoverRebuild = level;
    shouldSave_ = true;
    MergeDiscoverArgs args;
    args.building = row;
    EventManager::Instance().DispatchEvent(EventDefine::MergeDiscover, this, &args);
    EventManager::Instance().DispatchEvent(EventDefine::MergeRebuildDiscover, nullptr, nullptr);
    return true;
}

void CityManager::SetLevel(int32_t level) {
    currentCity_->level = level;
    currentCity_->maxLevel = std::max(currentCity_->maxLevel, level);
    shouldSave_ = true;
}

void CityManager::AddExp(int64_t exp) {
    currentCity_->exp = SaturatingAdd(currentCity_->exp, exp);
    shouldSave_ = true;
}

int64_t CityManager::GetExp() const { return currentCity_->exp; }

void CityManager::OnADVideoComplete(void*, EventArgs*) {
    Increment(currentCity_->watchVideoCount);
    shouldSave_ = true;
    PersistenDataHelper::AddInt(PersistenKeys::video_level, 1, 1);
}

// ---- spawn level ---------------------------------------------------------------------------------

void CityManager::SetSpawnLevel(int32_t level) {
    currentCity_->spawnLevel = level;
    spawnIdChange_ = true;
    shouldSave_ = true;
    EventManager::Instance().DispatchEvent(EventDefine::SpawnLevelChange, nullptr, nullptr);
}

const BuildingSData* CityManager::GetDefaultSpawnStaticData() {
    if (!spawnIdChange_) return defaultSpawnBuilding_;
    defaultSpawnBuilding_ = nullptr;
    if (const DataDict<BuildingSData>* table = BuildingTable::Get()) {
        for (const BuildingSData* row : *table) {
            if (row->group == currentCityName_ && row->level == currentCity_->spawnLevel) {
                defaultSpawnBuilding_ = row;
                break;
            }
        }
    }
    spawnIdChange_ = false;
    return defaultSpawnBuilding_;
}

// ---- board queries -------------------------------------------------------------------------------

int64_t CityManager::GetIncrease() const {
    if (!inited_ || !currentCity_) return 0;
    int64_t sum = 0;
    for (const BuildingPtr& b : currentCity_->buildings) {
        if (!b || !b->IsOpenHouse()) continue;
        const BuildingSData* row = b->staticData();
        if (row == nullptr) continue;
        sum = SaturatingAdd(sum, PerSecond(*row));
    }
    return sum;
}

int32_t CityManager::GetMaxBuildingLevel() const {
    int32_t best = 0;
    if (!currentCity_) return best;
    for (const BuildingPtr& b : currentCity_->buildings) {
        if (!b || !b->IsOpenHouse()) continue;
        if (const BuildingSData* row = b->staticData()) best = std::max(best, row->level);
    }
    return best;
}

std::array<int32_t, 2> CityManager::FindSameTwoBuildingIndex() const {
    std::array<int32_t, 2> result{0, -1};
    const auto& slots = currentCity_->buildings;
    auto eligible = [&](size_t i) {
        const BuildingPtr& b = slots[i];
        if (!b || !b->IsOpenHouse()) return false;
        const BuildingSData* row = b->staticData();
        return row != nullptr && row->upgrade != 0;
    };
    bool havePrevious = false;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!eligible(i)) continue;
        if (havePrevious) {
            const int32_t previousId = slots[static_cast<size_t>(result[0])]->id;
            for (size_t j = i; j < slots.size(); ++j) {
                if (eligible(j) && slots[j]->id == previousId) {
                    result[1] = static_cast<int32_t>(j);
                    return result;
                }
            }
        }
        result[0] = static_cast<int32_t>(i);
        havePrevious = true;
    }
    return result;
}

int32_t CityManager::GetMaxMysteryLevel() const {
    const int32_t limit = mysteryLimitLevel_ ? mysteryLimitLevel_() : kDefaultMysteryLimitLevel;
    const int32_t lessThan = mysteryLessThan_ ? mysteryLessThan_() : kDefaultMysteryLessThan;
    const int32_t discovered = currentCity_->discoverRebuild;
    return discovered < limit ? discovered : discovered - lessThan;
}

// ---- rebuild and cities --------------------------------------------------------------------------

void CityManager::Rebuild() {
    currentCity_->Rebuild();
    shouldSave_ = true;
    // The spawn level went back to 1: the cached spawn row is stale.
    spawnIdChange_ = true;

    auto run = [this](RebuildStep step) {
        const RebuildEntry& entry = rebuildSteps_[static_cast<size_t>(step)];
        if (entry.run) entry.run();
    };
    run(RebuildStep::Coins);
    // The reset board is written at once, together with the reset coins, so a crash cannot bring the
    // old board back beside them.
    Save(true);
    for (RebuildStep step : {RebuildStep::Shop, RebuildStep::Buffs, RebuildStep::ADSlotLevel,
                             RebuildStep::Achievements, RebuildStep::Quests, RebuildStep::DailyTasks}) {
        run(step);
    }
    PersistenDataHelper::Save();

    ChangeCityTimeArgs args;
    args.seconds = kRebuildCatchUpSeconds;
    ++cityChangeSerial_;
    EventManager::Instance().DispatchEvent(EventDefine::CityChange, nullptr, &args);
}

bool CityManager::isCityPurchased(const std::string& cityName) const {
    const std::string key = PurchasedKey(cityName);
    return PersistenDataHelper::HasKey(key) && PersistenDataHelper::ReadBool(key, false);
}

int32_t CityManager::getFreeSlotCountBeforeCityChange(const std::string& cityName) const {
    const std::string key = FreeSlotKey(cityName);
    return PersistenDataHelper::HasKey(key) ? PersistenDataHelper::ReadInt(key, 0, City::SLOT_COUNT, 0) : -1;
}

bool CityManager::shouldShowRedDot(const std::string& cityName) const {
    if (cityName == currentCityName_) return false;
    thread_local std::string buffer;
    const std::string_view key = ReusedKey(buffer, kFreeSlotPrefix, cityName);
    if (!PersistenDataHelper::HasKey(key)) return false;
    const int32_t freeSlots = PersistenDataHelper::ReadInt(key, 0, City::SLOT_COUNT, 0);
    const double chests = std::trunc(static_cast<double>(SecondsSinceLastStop(cityName)) / ChestInterval());
    return chests >= static_cast<double>(freeSlots);
}

// ---- hooks ---------------------------------------------------------------------------------------

void CityManager::RegisterRebuildStep(RebuildStep step, std::string name, std::function<void()> run) {
    const auto i = static_cast<size_t>(step);
    if (i >= rebuildSteps_.size()) return;
    if (!run) {
        rebuildSteps_[i] = {};
        return;
    }
    if (rebuildSteps_[i].run) {
        eng::Log::Warn(kTag, "rebuild step " + rebuildSteps_[i].name + " replaced by " + name);
    }
    rebuildSteps_[i] = {std::move(name), std::move(run)};
}

void CityManager::UnregisterRebuildStep(RebuildStep step) { RegisterRebuildStep(step, {}, nullptr); }

bool CityManager::HasRebuildStep(RebuildStep step) const {
    const auto i = static_cast<size_t>(step);
    return i < rebuildSteps_.size() && static_cast<bool>(rebuildSteps_[i].run);
}

void CityManager::SetFreeSlotCountProvider(std::function<int32_t()> provider) { freeSlotCount_ = std::move(provider); }

int32_t CityManager::FreeSlotCount() const {
    if (freeSlotCount_) return freeSlotCount_();
    int32_t free = 0;
    for (int i = 0; i < City::SLOT_COUNT; ++i) {
        if (currentCity_->IsEmpty(i)) ++free;
    }
    return free;
}

void CityManager::SetChestIntervalProvider(std::function<float()> provider) { chestInterval_ = std::move(provider); }

float CityManager::ChestInterval() const {
    const float interval = chestInterval_ ? chestInterval_() : kDefaultChestInterval;
    // A zero or broken interval would divide by zero in the red-dot test.
    return std::isfinite(interval) && interval > 0.f ? interval : kDefaultChestInterval;
}

void CityManager::SetMysteryLimitProviders(std::function<int32_t()> limitLevel, std::function<int32_t()> lessThan) {
    mysteryLimitLevel_ = std::move(limitLevel);
    mysteryLessThan_ = std::move(lessThan);
}
