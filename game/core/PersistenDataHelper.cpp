#include "game/core/PersistenDataHelper.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/MemoryPrefStore.h"

namespace {
eng::IPrefStore* g_store = nullptr;

eng::MemoryPrefStore& DefaultStore() {
    static eng::MemoryPrefStore store;
    return store;
}
}  // namespace

void PersistenDataHelper::SetStore(eng::IPrefStore* store) { g_store = store; }

eng::IPrefStore& PersistenDataHelper::Store() { return g_store ? *g_store : DefaultStore(); }

bool PersistenDataHelper::GetBool(std::string_view key, bool defaultValue) {
    if (!Store().HasKey(key)) Store().SetInt(key, defaultValue ? 1 : 0);
    return Store().GetInt(key).value_or(defaultValue ? 1 : 0) == 1;
}

std::string PersistenDataHelper::GetString(std::string_view key, std::string_view defaultValue) {
    if (!Store().HasKey(key)) Store().SetString(key, defaultValue);
    // A key holding another type keeps its value; the caller gets the default.
    auto v = Store().GetString(key);
    return v ? std::move(*v) : std::string(defaultValue);
}

int32_t PersistenDataHelper::GetInt(std::string_view key, int32_t defaultValue) {
    if (!Store().HasKey(key)) Store().SetInt(key, defaultValue);
    return Store().GetInt(key).value_or(defaultValue);
}

float PersistenDataHelper::GetFloat(std::string_view key, float defaultValue) {
    if (!Store().HasKey(key)) Store().SetFloat(key, defaultValue);
    return Store().GetFloat(key).value_or(defaultValue);
}

bool PersistenDataHelper::AddInt(std::string_view key, int32_t number, int32_t defaultValue) {
    if (Store().HasKey(key)) {
        auto old = Store().GetInt(key);
        if (!old) return true;  // holds another type (logged): left as it is
        int64_t sum = int64_t{*old} + number;
        sum = std::min<int64_t>(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()),
                                std::numeric_limits<int32_t>::max());
        Store().SetInt(key, static_cast<int32_t>(sum));
        return true;
    }
    if (defaultValue != kNoDefault) Store().SetInt(key, defaultValue);
    return false;
}

void PersistenDataHelper::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void PersistenDataHelper::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PersistenDataHelper::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PersistenDataHelper::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }
bool PersistenDataHelper::HasKey(std::string_view key) { return Store().HasKey(key); }
void PersistenDataHelper::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PersistenDataHelper::Save() { Store().Flush(); }
