#include "engine/prefs/MemoryPrefStore.h"

namespace eng {
namespace {
constexpr const char* kTag = "Prefs";

const PrefValue* Find(const std::map<std::string, PrefValue, std::less<>>& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}
}  // namespace

std::optional<int32_t> MemoryPrefStore::GetInt(std::string_view key) const {
    return ReadTyped<int32_t>(kTag, key, Find(values_, key));
}
std::optional<float> MemoryPrefStore::GetFloat(std::string_view key) const {
    return ReadTyped<float>(kTag, key, Find(values_, key));
}
std::optional<std::string> MemoryPrefStore::GetString(std::string_view key) const {
    return ReadTyped<std::string>(kTag, key, Find(values_, key));
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t value) { values_.insert_or_assign(std::string(key), value); }
void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    if (StorableFloat(key, value)) values_.insert_or_assign(std::string(key), value);
}
void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

std::optional<PrefValue> MemoryPrefStore::Get(std::string_view key) const {
    const PrefValue* v = Find(values_, key);
    return v ? std::optional<PrefValue>(*v) : std::nullopt;
}

bool MemoryPrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::DeleteAll() { values_.clear(); }

std::vector<PrefEntry> MemoryPrefStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back({k, v});
    return out;
}

}  // namespace eng
