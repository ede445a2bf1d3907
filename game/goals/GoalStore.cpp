/*
 * Reads goal values by key, with Int and Text testing HasKey first so that an absent key never
 * reaches the store's own reads, and Flag and Day built on those two.
 */
#include "game/goals/GoalStore.h"


#include "game/core/PersistenDataHelper.h"

namespace GoalStore {

int32_t Int(std::string_view key, int32_t lo, int32_t hi, int32_t absent) {
    if (!PersistenDataHelper::HasKey(key)) return absent;
    return PersistenDataHelper::ReadInt(key, lo, hi, absent);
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
    if (!PersistenDataHelper::HasKey(key)) return {};
    return PersistenDataHelper::ReadString(key, "");
}

std::string Day(std::string_view key) {
    std::string t = Text(key);
    if (t.empty() || IsDay(t)) return t;
    // Sets the bad text, such as "2024-1-05" (nine characters), aside before the overwrite below,
    // so the next read finds an empty value and passes.
    PersistenDataHelper::KeepAside(key, "is not a day, read as none");
    PersistenDataHelper::SetString(key, "");
    return {};
}

}  // namespace GoalStore
