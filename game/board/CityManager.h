#pragma once
// The single owner of the board data. Holds every city loaded in this run, the current city's record,
// and the operations that change it; each change marks the city dirty and Save() writes it to the
// preference store (the life-cycle loop saves every few seconds and at quit). Any flush of the store
// writes a changed record too, so the board and the coins always reach the disk together.
//
// Features built later plug in through narrow hooks instead of being called by name:
//   - the rebuild resets (coins, shop, buffs, AD slot, achievements, quests, daily tasks) register a step
//     each; Rebuild() runs them in that fixed order whatever order they registered in;
//   - the board reports its free-slot count, the spawner its chest interval, the debug settings the
//     mystery-level limits. Until they are registered sane defaults stand in.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/board/Building.h"
#include "game/board/City.h"
#include "game/board/CityRecord.h"
#include "game/core/TSingleton.h"

struct BuildingSData;
struct EventArgs;

class CityManager : public TSingleton<CityManager> {
    friend class TSingleton<CityManager>;

public:
    enum class CityName { Shanghai = 0 };

    // The resets of a rebuild, in the order they run.
    enum class RebuildStep { Coins = 0, Shop, Buffs, ADSlotLevel, Achievements, Quests, DailyTasks };
    static constexpr int kRebuildStepCount = 7;

    static constexpr float kDefaultChestInterval = 10.f;  // seconds, until the spawner reports its own
    static constexpr int32_t kRebuildCatchUpSeconds = 20;

    // --- state -------------------------------------------------------------------------------------
    bool inited() const { return inited_; }
    const std::string& currentCityName() const { return currentCityName_; }
    // Writing the name changes city; the same as ChangeCity.
    void currentCityName(const std::string& name) { ChangeCity(name); }
    City& currentCity() { return *currentCity_; }
    const City& currentCity() const { return *currentCity_; }
    std::shared_ptr<City> currentCityPtr() const { return currentCity_; }
    const std::string& defaultCityName() const { return defaultCityName_; }
    int32_t defaultId() const { return defaultId_; }
    bool shouldSave() const { return shouldSave_; }
    // For changes made straight on a shared Building (a view opening or raising its house), and for any
    // change that moves value between the board and the balance: the record is then written in the next
    // flush of the store (the coin manager's, at most a second later), in the same transaction as the
    // coins, so a crash keeps both sides of a sale or neither.
    void MarkDirty() { shouldSave_ = true; }

    // --- loading and saving ------------------------------------------------------------------------
    void Init();
    // Writes the current city when it changed since the last save (or always with force) and flushes.
    void Save(bool force);
    // The flush writer: puts the current record into the store when it changed (no flush).
    void WriteRecordIfDirty();
    // The cached, stored or new record of a city. The object stays the same for the rest of the run.
    City& GetCity(const std::string& cityName);
    City GetNewCity(const std::string& cityName) const;
    BuildingPtr GetGuideBuilding(const std::string& cityName) const;
    BuildingPtr GetDefaultBuilding() const;
    void ChangeCity(const std::string& cityName);

    // --- slots (indices off the board are ignored) -------------------------------------------------
    void SetBuilding(int index, BuildingPtr building);
    void MoveBuilding(int from, int to);
    void SwapBuilding(int from, int to);

    // --- counters ------------------------------------------------------------------------------------
    void BuyBuilding();
    void OpenChest(const Building& building, bool isInitBox);
    void Merge(int32_t finalLevel);
    // Records a level reached by a merge; true (and MergeDiscover, MergeRebuildDiscover published) when
    // the level is new since the last rebuild.
    bool BuildingLevelUp(const BuildingSData* row, int32_t level);
    void GotBuilding(int32_t level);
    void SetLevel(int32_t level);
    void AddExp(int64_t exp);
    int64_t GetExp() const;

    // --- spawn level ---------------------------------------------------------------------------------
    void SetSpawnLevel(int32_t level);
    // The current city's row at its spawn level (cached); null when the table has none.
    const BuildingSData* GetDefaultSpawnStaticData();

    // --- board queries -------------------------------------------------------------------------------
    // Coins per second of the open houses, without the boosts; 0 before Init.
    int64_t GetIncrease() const;
    int32_t GetMaxBuildingLevel() const;
    // The first mergeable pair of slots; the second entry is -1 when there is none.
    std::array<int32_t, 2> FindSameTwoBuildingIndex() const;
    int32_t GetMaxMysteryLevel() const;
    bool CanSpwanGoldenEgg() const { return false; }

    // --- rebuild and cities ----------------------------------------------------------------------------
    void Rebuild();
    bool isCityPurchased(const std::string& cityName) const;
    // The free-slot count stored when the city was last left; -1 when it never was.
    int32_t getFreeSlotCountBeforeCityChange(const std::string& cityName) const;
    // True when the chest timer would by now have filled the other city's board.
    bool shouldShowRedDot(const std::string& cityName) const;

    // Unsubscribes from the bus.
    void Dispose();
    // Counts the CityChange events published (city change and rebuild); it moves just before each is
    // published, so a handler can tell what was done since the current one began.
    uint64_t cityChangeSerial() const { return cityChangeSerial_; }

    // --- hooks for later features --------------------------------------------------------------------
    // One callback per step; registering a step again replaces it. An empty function removes it.
    void RegisterRebuildStep(RebuildStep step, std::string name, std::function<void()> run);
    void UnregisterRebuildStep(RebuildStep step);
    bool HasRebuildStep(RebuildStep step) const;
    // The board's free-slot count. Default: the empty slots of the current city's record.
    void SetFreeSlotCountProvider(std::function<int32_t()> provider);
    int32_t FreeSlotCount() const;
    // The spawner's chest interval in seconds. Default kDefaultChestInterval.
    void SetChestIntervalProvider(std::function<float()> provider);
    float ChestInterval() const;
    // The mystery-level limit (12) and what is taken off from it on (3); the debug settings override them.
    void SetMysteryLimitProviders(std::function<int32_t()> limitLevel, std::function<int32_t()> lessThan);

    // Store keys.
    static std::string CityDataKey(const std::string& cityName);
    static std::string CityDataBackupKey(const std::string& cityName);
    static std::string PurchasedKey(const std::string& cityName);
    static std::string FreeSlotKey(const std::string& cityName);
    static std::string LastStopTimeKey(const std::string& cityName);

private:
    CityManager();
    ~CityManager();

    void GetCurrentCity();
    void OnADVideoComplete(void* sender, EventArgs* args);
    // Empties the slots whose id has no table row.
    void DropUnknownBuildings(City& city, const std::string& cityName) const;
    // The ranges a stored record of the city is checked against (its last house level from the table).
    CityLimits LimitsFor(const std::string& cityName) const;
    // A house in a slot the city's level has not opened goes to the first free open slot, or to the
    // city's pending stack when the board is full; it never vanishes.
    void MoveHousesOutOfLockedSlots(City& city, const std::string& cityName) const;
    // Whole seconds since the time stored under "LAST_STOP_TIME" + city; 0 when absent or unreadable.
    int64_t SecondsSinceLastStop(const std::string& cityName) const;

    struct RebuildEntry {
        std::string name;
        std::function<void()> run;
    };

    bool inited_ = false;
    bool subscribed_ = false;
    std::string currentCityName_;
    bool spawnIdChange_ = true;
    const BuildingSData* defaultSpawnBuilding_ = nullptr;
    std::shared_ptr<City> currentCity_;
    std::map<std::string, std::shared_ptr<City>> cityDict_;
    bool shouldSave_ = false;
    uint64_t cityChangeSerial_ = 0;
    int32_t defaultId_ = 0;
    std::string defaultCityName_ = "Shanghai";

    std::array<RebuildEntry, kRebuildStepCount> rebuildSteps_{};
    std::function<int32_t()> freeSlotCount_;
    std::function<float()> chestInterval_;
    std::function<int32_t()> mysteryLimitLevel_;
    std::function<int32_t()> mysteryLessThan_;
};
