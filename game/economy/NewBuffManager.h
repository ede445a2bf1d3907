#pragma once
// The permanent buffs: each completed postcard collection grants one buff row (income bonus, mystery-box
// chance, double-production chance) for as long as the player stays in that city. The collections add
// them; a city change (or rebuild) drops what was granted before it, and the collections grant the new
// city's again. Whether the collections hear the change before or after this manager does not matter:
// what they grant while the change is being published is kept.
#include <cstdint>
#include <map>
#include <vector>

#include "game/core/TSingleton.h"
#include "game/data/DataEnums.h"

struct BuffSData;
struct EventArgs;

class NewBuffManager : public TSingleton<NewBuffManager> {
    friend class TSingleton<NewBuffManager>;

public:
    // Appends a table row to its type's list. A row with an unknown type or an effect that is not a finite
    // number is ignored with a log line; false then.
    bool AddBuff(const BuffSData* buff);
    // Removes one occurrence of the row; false when it was not there.
    bool RemoveBuff(const BuffSData* buff);
    // Summed effect of the type's rows; 0 when there are none.
    float GetBuffbyType(BuffType type);
    void Clear();
    // Unsubscribes from the bus.
    void Dispose();
    // Listens to city changes again (once), after the bus was reset.
    void Subscribe();

    std::map<BuffType, std::vector<const BuffSData*>> buffs;
    std::map<BuffType, float> buffTemps;
    bool shouldReCalculator = true;

private:
    NewBuffManager();
    ~NewBuffManager() = default;
    void OnCityChange(void* sender, EventArgs* args);
    bool subscribed_ = false;
    // Per type, the CityChange serial at which each row of `buffs` was granted.
    std::map<BuffType, std::vector<uint64_t>> grantedAt_;
};
