#pragma once
// Checked reads of the goal features' stored values. A value of the wrong kind or outside its range
// reads as absent: it is kept aside under key + "_UNREADABLE" (PersistenDataHelper::KeepAside, one log
// line) and removed from its own key, so the next write starts clean and the old value is still there.
#include <cstdint>
#include <string>
#include <string_view>

namespace GoalStore {

// An integer in [lo, hi]; `absent` when there is none or it is unreadable.
int32_t Int(std::string_view key, int32_t lo, int32_t hi, int32_t absent = 0);
// A flag stored as 0 or 1.
bool Flag(std::string_view key);
// A "yyyy-MM-dd" day; empty when there is none or it is not a day.
std::string Day(std::string_view key);
// Any text; empty when there is none or it is not text.
std::string Text(std::string_view key);

// True for a well-formed "yyyy-MM-dd".
bool IsDay(std::string_view text);

}  // namespace GoalStore
