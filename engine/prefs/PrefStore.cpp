#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"

#include <cmath>
#include <mutex>
#include <set>

namespace eng {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "?";
}

bool StorableFloat(std::string_view key, float value) {
    if (!std::isnan(value)) return true;
    static std::mutex mutex;
    static std::set<std::string, std::less<>> told;
    std::lock_guard<std::mutex> lock(mutex);
    if (told.find(key) == told.end()) {
        told.emplace(key);
        Log::Warn("Prefs", "refused a value that is not a number for " + std::string(key) +
                               ": the value stored before stays");
    }
    return false;
}

void IPrefStore::Set(std::string_view key, const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value)) SetFloat(key, *f);
    else SetString(key, std::get<std::string>(value));
}

std::optional<PrefValue> IPrefStore::Get(std::string_view key) const {
    for (PrefEntry& e : Entries()) {
        if (e.key == key) return std::move(e.value);
    }
    return std::nullopt;
}

template <typename V>
std::optional<V> ReadTyped(const char* tag, std::string_view key, const PrefValue* stored) {
    if (!stored) return std::nullopt;
    if (const V* v = std::get_if<V>(stored)) return *v;
    constexpr PrefType wanted = std::is_same_v<V, int32_t> ? PrefType::Int
                                : std::is_same_v<V, float> ? PrefType::Float
                                                           : PrefType::String;
    Log::Warn(tag, "key \"" + std::string(key) + "\" has type " + PrefTypeName(TypeOf(*stored)) + ", read as " +
                       PrefTypeName(wanted) + ": no value");
    return std::nullopt;
}

template std::optional<int32_t> ReadTyped<int32_t>(const char*, std::string_view, const PrefValue*);
template std::optional<float> ReadTyped<float>(const char*, std::string_view, const PrefValue*);
template std::optional<std::string> ReadTyped<std::string>(const char*, std::string_view, const PrefValue*);

}  // namespace eng
