#include "game/sushi/GuardSushiPrefs.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"
#include "game/sushi/GuardSushiData.h"

int32_t GuardSushiPrefs::SushiLevel() {
    return PersistenDataHelper::ReadInt(GuardSushiData::GLOBAL_SUSHI_LEVEL, GuardSushiData::kMinSushiLevel,
                                        GuardSushiData::kMaxSushiLevel, 1);
}

std::string GuardSushiPrefs::SushiCity() {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    const std::string_view key = GuardSushiData::GLOBAL_SUSHI_CITY;
    if (!store.HasKey(key)) return std::string(GuardSushiData::kDefaultCity);
    std::optional<std::string> city = store.GetString(key);
    if (!city || (*city != "Shanghai" && *city != "Guangzhou")) {
        // The round has pictures for these two cities only.
        PersistenDataHelper::KeepAside(key, "not a city the sushi game has pictures for; playing in Shanghai");
        store.SetString(key, GuardSushiData::kDefaultCity);
        return std::string(GuardSushiData::kDefaultCity);
    }
    return *city;
}

void GuardSushiPrefs::SetSushiLevel(int32_t level) {
    PersistenDataHelper::SetInt(GuardSushiData::GLOBAL_SUSHI_LEVEL,
                                std::clamp(level, GuardSushiData::kMinSushiLevel, GuardSushiData::kMaxSushiLevel));
}

void GuardSushiPrefs::SetSushiCity(std::string_view city) {
    PersistenDataHelper::SetString(GuardSushiData::GLOBAL_SUSHI_CITY, city);
}

bool GuardSushiPrefs::IsUnlocked() { return PersistenDataHelper::ReadBool(GuardSushiData::IsGuardSushiUnlocked, false); }

void GuardSushiPrefs::SetUnlocked() {
    PersistenDataHelper::SetBool(GuardSushiData::IsGuardSushiUnlocked, true);
    PersistenDataHelper::Save();
}

bool GuardSushiPrefs::IsDrawedPhone() { return PersistenDataHelper::ReadBool(GuardSushiData::IsDrawedPhone, false); }
