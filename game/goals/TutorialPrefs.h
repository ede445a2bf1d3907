#pragma once
// The tutorial's stored values, read with their type and range checked. A value of the wrong type is
// kept aside (PersistenDataHelper::KeepAside, one log line) and reads as its default; a number out of
// range logs once per key.
#include <cstdint>
#include <string>
#include <string_view>

namespace TutorialPrefs {
// 1 is "due"; anything else (another number, a text) is not.
bool ReadShouldMerge(std::string_view key);
// The last saved step: absent, not a number or below -1 reads -1; above `last` reads `last`.
int32_t ReadIndex(std::string_view key, int32_t last);
// A stored day ("yyyy-MM-dd"); empty when absent or unreadable.
std::string ReadDay(std::string_view key);
// Whether a feature guide was shown (1); anything else is not.
bool ReadShown(std::string_view key);
// Forgets which keys have logged (tests).
void ResetLogsForTests();
}  // namespace TutorialPrefs
