#pragma once
// The house shop: for every building of every city, how often it was bought with coins and whether a video
// unlocked it; the prices that follow from that; and the next time the shop's free gift box opens. Each
// city's items are stored as one JSON record under city + "Shop" (written after every purchase or
// unlock); "ShopInited" says the records exist. The gift time is stored per city as a tick count.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/board/BoardTypes.h"
#include "game/core/TSingleton.h"

struct BuildingSData;
struct EventArgs;

class ShopItem {
public:
    int32_t id = 0;
    int32_t buyTimes = 0;
    bool adUnlock = false;
    bool unlocked = false;

    // The building row (cached on first use); null when the table has no row for the id.
    const BuildingSData* staticData() const;
    int32_t level() const;
    int64_t getStartPrice() const;
    // The base price for the first two purchases, then e^0.2 times more for every further one; saturating.
    int64_t getPrice() const;
    static int64_t PriceFor(int64_t basePrice, int32_t buyTimes);

private:
    mutable const BuildingSData* staticData_ = nullptr;
};

// The stored record: members in the order the game has always written them; only buyTimes, id, adUnlock
// and unlocked are filled and read.
struct ShopItemData {
    int32_t buyTimes = 0;
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    std::string image;
    std::string city;
    bool adUnlock = false;
    bool unlocked = false;
};
struct ShopItemListModel {
    std::vector<ShopItemData> shopItemDataList;
    std::string ToJson() const;
    // None when the text is not a record of that shape; entries that are not objects with an integer id are
    // dropped, negative or unreadable counts read 0.
    static std::optional<ShopItemListModel> FromJson(const std::string& text);
};

class ShopManager : public TSingleton<ShopManager> {
    friend class TSingleton<ShopManager>;

public:
    static constexpr const char* kInitedKey = "ShopInited";
    static constexpr const char* SHOP_NEXT_GIFT_TIME_KEY = "ShopNextGiftTime";
    static constexpr int64_t kGiftIntervalMs = 2LL * 3600 * 1000;

    static std::string RecordKey(const std::string& cityName) { return cityName + "Shop"; }
    static std::string GiftKey(const std::string& cityName) { return SHOP_NEXT_GIFT_TIME_KEY + cityName; }

    void Init();
    void LoadFromCsv();
    void SaveToJson();
    void LoadFromJson();
    // A city rebuild: the current city's items start fresh (other cities keep theirs), and are saved.
    void Rebuild();

    // The current city's items, one per building in the table's order (ascending level).
    std::vector<ShopItem>& CurrentItems();
    std::vector<ShopItem>& ItemsOf(const std::string& cityName);
    // The current city's item of a level; null when the table has no building of that level.
    ShopItem* ItemOfLevel(int32_t level);

    // Next gift time of the current city (ms). A missing or unreadable value reads as now; a time further
    // ahead than one gift interval (a clock set back) is brought back to now + the interval.
    int64_t ShopNextGiftTime();
    void ShopNextGiftTime(int64_t t);
    bool shouldDisplayRedDot();

    void Dispose();

    // Puts a house won by a video on the board; with no free tank (or no board) it waits on the city's
    // pending stack for the next one, so it is never lost. True when it was placed now.
    static bool PlaceWonHouse(int32_t buildingId, SpawnSource source);

    std::map<std::string, std::vector<ShopItem>> houseDict;
    std::vector<std::string> Citys;

private:
    ShopManager();
    ~ShopManager() = default;
    void OnCityChange(void* sender, EventArgs* args);
    void LoadGiftTime();
    void SaveCity(const std::string& cityName);

    int64_t tempNextGiftTime_ = INT64_MIN;  // unset
    std::string giftCity_;
    bool subscribed_ = false;
};
