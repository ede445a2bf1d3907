#pragma once
// Postcard collections: cards of a city arranged in groups. A postcard box gives one random card of the
// current city; a complete group grants its permanent buff. Owned and seen flags are stored per city
// and never reset.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/TSingleton.h"

struct EventArgs;
struct PostcardSData;
struct PostcardGroupSData;
struct BuffSData;

class CollectionManager : public TSingleton<CollectionManager> {
    friend class TSingleton<CollectionManager>;

public:
    // Group id -> the current city's cards of that group, groups in the order of their first card.
    std::vector<std::pair<int32_t, std::vector<const PostcardSData*>>> collections;
    std::map<int32_t, bool> buffEnable;
    bool hasNew = false;

    // Buffs granted in this run, by buff id (what the state dump and the income buff show).
    std::map<int32_t, const BuffSData*> granted;

    void Init();
    void InitCollections();
    void CheckBuff();
    // A random card of the current city: a group uniformly, then a card of it; null with no group.
    const PostcardSData* GetRandomCollection() const;
    bool HasNewPostCard() const { return hasNew; }
    void OpenUI() { hasNew = false; }
    bool IsFullCollect(int32_t groupId) const;
    const std::vector<const PostcardSData*>* GetGroup(int32_t groupId) const;
    bool IsPostcartGot(int32_t id) const;
    bool IsPostcartNew(int32_t id) const;
    void SetPostcartOld(int32_t id);
    bool IsPostcardFull() const;
    int32_t PostCardCount() const;
    int32_t OwnedCount() const;
    // The sum of the granted income buffs (0.05 = +5 %).
    float IncomeBuff() const;
    void Dispose();

    static std::string OwnedKey(int32_t id);
    static std::string NewKey(int32_t id);
    static const PostcardGroupSData* GroupRow(int32_t id);
    static const BuffSData* BuffRow(int32_t id);

    void OnCollectionGet(void* sender, EventArgs* args);
    void OnCityChange(void* sender, EventArgs* args);

private:
    CollectionManager();
    ~CollectionManager() = default;
    void Subscribe();
    bool subscribed_ = false;
    bool inited_ = false;
};
