#pragma once
// The key-value preference store: string keys holding an int, a float or a string. Reads never fail
// loudly: an absent key, or a key holding another type, reads as none (the latter with a log line).
// Writes are visible to reads at once; Flush() makes them durable where the store has a disk behind it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// Alternatives in the order of PrefType.
using PrefValue = std::variant<int32_t, float, std::string>;

enum class PrefType { Int = 0, Float = 1, String = 2 };

inline PrefType TypeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }
const char* PrefTypeName(PrefType type);

// A float a store can keep: anything but a NaN (the SQLite file reads one as no value, so it could never
// be written, and a value that cannot be written would hold up every save after it). A refused one is
// logged once per key and the value stored before stays. Infinities are kept as they are.
bool StorableFloat(std::string_view key, float value);

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class IPrefStore {
public:
    virtual ~IPrefStore() = default;

    virtual std::optional<int32_t> GetInt(std::string_view key) const = 0;
    virtual std::optional<float> GetFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;

    // Setting a key replaces its value and its type.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Sets the value with its own type.
    void Set(std::string_view key, const PrefValue& value);

    // The value as stored, whatever its type; none when absent. (The default walks Entries().)
    virtual std::optional<PrefValue> Get(std::string_view key) const;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable. Returns false (after logging) when that failed; the writes stay
    // pending and the next Flush tries again.
    virtual bool Flush() = 0;
    // Flush, and make everything stored so far survive a power cut as well as the app being killed. For
    // the moments a phone loses power in practice: going to the background, losing focus, quitting.
    virtual bool Sync() { return Flush(); }

    // Every entry, sorted by key (the headless runner's "dump prefs").
    virtual std::vector<PrefEntry> Entries() const = 0;
};

// Shared by the stores: one alternative of a stored value (null = absent); a type mismatch logs and reads none.
template <typename V>
std::optional<V> ReadTyped(const char* tag, std::string_view key, const PrefValue* stored);

}  // namespace eng
