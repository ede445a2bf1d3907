#pragma once
// The game's access to the preference store. The getters store their default when the key is absent,
// so a later HasKey is true. Booleans are stored as ints (1 = true, 0 = false).
// Until SetStore is called the helpers use an in-memory store, so unit tests need no set-up; the app
// installs the SQLite store at start-up.
//
// Stored values are read only through the checked reads (ReadInt, ReadInt64, ReadFloat, ReadBool,
// ReadString, ReadJson), each with the range the value really has. One rule for a value that cannot be
// used: it is kept aside first (KeepAside: copied under key + "_UNREADABLE", one log line), then a number
// outside its range reads as the nearest bound and anything else (the wrong type, text that is not a
// number, a record that does not parse or that the caller refuses) as the caller's default; what was read
// is stored in its place (a refused record: the key is removed), so the next read is clean and quiet.
// An absent key reads as the default, which is stored too (a record: none, nothing stored).
//
// Flush writers: an owner of state held in memory (the city record) registers a writer that puts its
// state into the store when it changed. Save() runs every writer and then flushes once, so everything
// that changed together (a sale: the board and the balance) reaches the disk in one transaction.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefStore.h"

class PersistenDataHelper {
public:
    // AddInt's default that means "leave the key absent".
    static constexpr int32_t kNoDefault = INT32_MIN;

    // nullptr goes back to the built-in in-memory store. The store must outlive its use here.
    static void SetStore(eng::IPrefStore* store);
    static eng::IPrefStore& Store();

    // --- checked reads ---------------------------------------------------------------------------
    // Where a value that could not be used is kept.
    static std::string UnreadableKey(std::string_view key);
    // An int key in [lo, hi]. Absent: defaultValue, stored.
    static int32_t ReadInt(std::string_view key, int32_t lo, int32_t hi, int32_t defaultValue);
    // A 64-bit number stored as decimal text (an int key is read too), in [lo, hi]. Absent: defaultValue,
    // stored as text.
    static int64_t ReadInt64(std::string_view key, int64_t lo, int64_t hi, int64_t defaultValue);
    // A finite float in [lo, hi] (an int key is read too). Absent: defaultValue, stored.
    static float ReadFloat(std::string_view key, float lo, float hi, float defaultValue);
    // An int key holding 0 or 1.
    static bool ReadBool(std::string_view key, bool defaultValue);
    // A text key. Absent: defaultValue, stored.
    static std::string ReadString(std::string_view key, std::string_view defaultValue);
    // A JSON record stored as text. Absent or empty: none, nothing logged. Text that does not parse, or
    // that `accept` refuses: kept aside, logged, the key deleted, none.
    static std::optional<nlohmann::ordered_json> ReadJson(
        std::string_view key, const std::function<bool(const nlohmann::ordered_json&)>& accept = nullptr);
    // A 64-bit number as decimal text, the form ReadInt64 reads.
    static void SetInt64(std::string_view key, int64_t value);
    // A record as compact JSON; invalid UTF-8 in its strings is replaced, never thrown on.
    static void SetJson(std::string_view key, const nlohmann::ordered_json& value);
    // Copies the key's current value (any type) under UnreadableKey(key) and logs `why` in one line.
    // A kept copy is never overwritten: the earlier ones move to KeptCopyKey(key, 2), (key, 3), ... up to
    // kKeptCopies, the oldest beyond that is dropped, and a value equal to a kept copy is not kept twice.
    static void KeepAside(std::string_view key, std::string_view why);
    static constexpr int kKeptCopies = 3;
    // Copy 1 (the newest) is UnreadableKey(key); copy n > 1 is UnreadableKey(key) + "_n".
    static std::string KeptCopyKey(std::string_view key, int copy);

    // Present: stores old + number (saturating) and returns true. Absent: stores defaultValue, unless it
    // is kNoDefault, and returns false; number is not added to the default.
    static bool AddInt(std::string_view key, int32_t number, int32_t defaultValue = 0);

    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // A setting that takes effect when it is written, by whoever writes it (the player's screen, a test,
    // the runner's `pref` verb): `changed` runs after each setter above, or DeleteKey, wrote the key. One
    // watcher per key; adding again replaces it, an empty function removes it.
    static void WatchKey(std::string_view key, std::function<void()> changed);

    // --- flushing --------------------------------------------------------------------------------
    // One writer per owner; adding again replaces it. The writer only calls the setters above.
    static void AddFlushWriter(const void* owner, std::function<void()> write);
    static void RemoveFlushWriter(const void* owner);
    // Runs the flush writers, then writes everything to disk in one transaction. False when the store
    // could not write (it logged why; the changes stay pending for the next Save).
    static bool Save();
    // Save, and make it survive a power cut too (pause, focus loss, quit).
    static bool Sync();
    // True from a failed Save until one succeeds.
    static bool SaveFailing();
};
