#pragma once
// The game's table registry: loads the fifteen tables at creation and groups the weighted ones.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/data/BuildingSData.h"
#include "game/data/GameRecords.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"

// A map that iterates in the order its keys were first added.
template <class V>
class OrderedMap {
public:
    V& operator[](const std::string& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool ContainsKey(const std::string& key) const { return index_.count(key) != 0; }
    size_t Count() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    std::vector<std::pair<std::string, V>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

struct WrapMysteryRewards {
    std::vector<const MysteryRewardSData*> mysteryRewardSDatas;
    int32_t allWeights = 0;
};
struct WrapSpinWheelDatas {
    std::vector<const SpinWheelSData*> spinWheelDatas;
    int32_t allWeights = 0;
};
struct WrapGuardSushiData {
    std::vector<const GuardSData*> sDatas;
    int32_t allWeights = 0;
};
struct WrapGuardSushiSpinWheelData {
    std::vector<const GuardSushiSpinWheelSData*> spinWheelDatas;
    int32_t allWeights = 0;
};

// One sushi enemy. Only originLevel is set when no row was drawn.
struct GuardSushiInfo {
    int32_t originLevel = 0;
    int32_t level = 0;
    int32_t speed = 0;
    int32_t blood = 0;
};

class KelpStaticDataManager : public StaticDataManager {
public:
    // The game's registry, created (and every table loaded) on first use. Throws CSV::TableLoadError when
    // a table is missing or malformed; the next call tries again.
    static KelpStaticDataManager& Instance();
    // Start-up: creates the instance; on a table error returns its one-line message instead of throwing.
    static std::optional<std::string> Load();

    // A separate registry over the current text loader (tools and tests). Throws CSV::TableLoadError.
    KelpStaticDataManager();

    bool Init() override;

    GuardSushiInfo GetGuardSushiInfo(int32_t sushiLevel) const;

    OrderedMap<WrapMysteryRewards> MysteryRewardDatasDic;
    OrderedMap<WrapSpinWheelDatas> SpinWheelDatasDic;
    OrderedMap<WrapGuardSushiData> GuardDatasDic;
    ::WrapGuardSushiSpinWheelData WrapGuardSushiSpinWheelData;

    // Table names in loading order.
    static const std::vector<std::string>& TableNames();
};
