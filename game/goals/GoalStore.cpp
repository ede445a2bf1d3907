/*
 * Reads stored values through a type and range check. Int and Text fetch the raw value, Flag and
 * Day build on them, and a bad value goes through PutAside. A read can therefore change the store.
 */
#include "game/goals/GoalStore.h"


#include "game/core/PersistenDataHelper.h"

namespace GoalStore {
namespace {

// The copy must be made before the key is deleted, or the old value would be lost.
void PutAside(std::string_view key, const char* why) {
    PersistenDataHelper::KeepAside(key, std::string(why) + ", read as absent");
    PersistenDataHelper::Store().DeleteKey(key);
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

// The length test comes first and keeps the indexing in bounds. Month and day are checked
// separately: month 02 with day 31 passes, month 13 does not.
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
