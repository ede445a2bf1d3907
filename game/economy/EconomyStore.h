#pragma once
// The economy's reads of stored values (buff ends, stop times, gift times, shop records). Each read checks
// what it finds: a value that is missing is written with its default; a value of the wrong type or that
// does not parse is kept aside under key + "_UNREADABLE", logged once, and replaced by the default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class EconomyStore {
public:
    // A date-time stored as local "yyyy-MM-dd HH:mm:ss" text. Missing or unreadable: `fallback` is
    // stored and returned. `wasMissing` tells the caller the key had to be created.
    static int64_t ReadDateTime(std::string_view key, int64_t fallback, bool* wasMissing = nullptr);
    static void WriteDateTime(std::string_view key, int64_t dateTime);
    // A date-time stored as a tick count (100 ns units since year 1) in decimal text.
    static int64_t ReadTicks(std::string_view key, int64_t fallbackMs);
    static void WriteTicks(std::string_view key, int64_t dateTimeMs);
    static int64_t MsToTicks(int64_t ms);
    static std::optional<int64_t> TicksToMs(int64_t ticks);
    // A text record (JSON). Missing: none. Not a text: kept aside, none.
    static std::optional<std::string> ReadText(std::string_view key);
    // Keeps what is stored under key aside (PersistenDataHelper::KeepAside: earlier copies are kept too) and logs.
    static void KeepAside(std::string_view key, std::string_view why);
    static std::string UnreadableKey(std::string_view key) { return std::string(key) + "_UNREADABLE"; }
};
