#include "game/sushi/GuardSushiPrefs.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"
#include "game/sushi/GuardSushiData.h"

namespace {
constexpr const char* kTag = "GuardSushi";

// A stored value of the wrong type goes aside under key + "_UNREADABLE" and the key is removed.
void KeepAside(std::string_view key) {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    std::string text;
    if (auto s = store.GetString(key)) text = *s;
    else if (auto f = store.GetFloat(key)) text = std::to_string(*f);
    const std::string aside = std::string(key) + "_UNREADABLE";
    store.SetString(aside, text);
    store.DeleteKey(key);
    eng::Log::Warn(kTag, "stored \"" + std::string(key) + "\" is unreadable; kept under " + aside);
}
}  // namespace

int32_t GuardSushiPrefs::ReadInt(std::string_view key, int32_t fallback, int32_t lo, int32_t hi) {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(key)) return fallback;
    std::optional<int32_t> v = store.GetInt(key);
    if (!v) {
        KeepAside(key);
        return fallback;
    }
    if (*v < lo || *v > hi) {
        const int32_t clamped = std::clamp(*v, lo, hi);
        eng::Log::Warn(kTag, "stored \"" + std::string(key) + "\" = " + std::to_string(*v) + " is out of range; using " +
                                 std::to_string(clamped));
        return clamped;
    }
    return *v;
}

bool GuardSushiPrefs::ReadBool(std::string_view key, bool fallback) {
    return ReadInt(key, fallback ? 1 : 0, 0, 1) != 0;
}

int32_t GuardSushiPrefs::SushiLevel() {
    return ReadInt(GuardSushiData::GLOBAL_SUSHI_LEVEL, 1, GuardSushiData::kMinSushiLevel,
                   GuardSushiData::kMaxSushiLevel);
}

std::string GuardSushiPrefs::SushiCity() {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    const std::string_view key = GuardSushiData::GLOBAL_SUSHI_CITY;
    if (!store.HasKey(key)) return std::string(GuardSushiData::kDefaultCity);
    std::optional<std::string> city = store.GetString(key);
    if (!city) {
        KeepAside(key);
        return std::string(GuardSushiData::kDefaultCity);
    }
    if (*city != "Shanghai" && *city != "Guangzhou") {
        eng::Log::Warn(kTag, "no pictures for the stored sushi city \"" + *city + "\"; using Shanghai");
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

bool GuardSushiPrefs::IsUnlocked() { return ReadBool(GuardSushiData::IsGuardSushiUnlocked, false); }

void GuardSushiPrefs::SetUnlocked() {
    PersistenDataHelper::SetBool(GuardSushiData::IsGuardSushiUnlocked, true);
    PersistenDataHelper::Save();
}

bool GuardSushiPrefs::IsDrawedPhone() { return ReadBool(GuardSushiData::IsDrawedPhone, false); }
