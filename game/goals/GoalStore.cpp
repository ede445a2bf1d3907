#include "game/goals/GoalStore.h"

#include <set>
#include <variant>

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"

namespace GoalStore {
namespace {

void PutAside(std::string_view key, const char* why) {
    eng::IPrefStore& s = PersistenDataHelper::Store();
    const std::string aside = std::string(key) + "_UNREADABLE";
    // Copied by its own kind (a rare path: the store is walked once).
    for (const eng::PrefEntry& e : s.Entries()) {
        if (e.key != key) continue;
        if (auto* i = std::get_if<int32_t>(&e.value)) s.SetInt(aside, *i);
        else if (auto* f = std::get_if<float>(&e.value)) s.SetFloat(aside, *f);
        else if (auto* t = std::get_if<std::string>(&e.value)) s.SetString(aside, *t);
        break;
    }
    s.DeleteKey(key);
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(std::string(key)).second)
        eng::Log::Warn("Goals", "stored \"" + std::string(key) + "\" " + why + "; read as absent, kept under " + aside);
}

}  // namespace

int32_t Int(std::string_view key, int32_t lo, int32_t hi, int32_t absent) {
    eng::IPrefStore& s = PersistenDataHelper::Store();
    if (!s.HasKey(key)) return absent;
    auto v = s.GetInt(key);
    if (!v) {
        PutAside(key, "is not a whole number");
        return absent;
    }
    if (*v < lo || *v > hi) {
        PutAside(key, "is out of range");
        return absent;
    }
    return *v;
}

bool Flag(std::string_view key) { return Int(key, 0, 1, 0) == 1; }

bool IsDay(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9') return false;
    const int month = (t[5] - '0') * 10 + (t[6] - '0');
    const int day = (t[8] - '0') * 10 + (t[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string Text(std::string_view key) {
    eng::IPrefStore& s = PersistenDataHelper::Store();
    if (!s.HasKey(key)) return {};
    auto v = s.GetString(key);
    if (!v) {
        PutAside(key, "is not text");
        return {};
    }
    return *v;
}

std::string Day(std::string_view key) {
    std::string t = Text(key);
    if (t.empty() || IsDay(t)) return t;
    PutAside(key, "is not a day");
    return {};
}

}  // namespace GoalStore
