#pragma once
// Checked reads of the goal features' stored values, under the store's one rule for a bad value
// (PersistenDataHelper: kept aside, a number out of range read as the nearest bound, anything else as
// `absent`, the value read stored in its place). Unlike the store's own reads, an absent key stays absent.
#include <cstdint>
#include <string>
#include <string_view>

namespace GoalStore {

// An integer in [lo, hi]; `absent` when there is none or it is not a whole number.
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
