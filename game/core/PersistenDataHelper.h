#pragma once
// The game's access to the preference store. The getters store their default when the key is absent,
// so a later HasKey is true. Booleans are stored as ints (1 = true, 0 = false).
// Until SetStore is called the helpers use an in-memory store, so unit tests need no set-up; the app
// installs the SQLite store at start-up.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"

class PersistenDataHelper {
public:
    // AddInt's default that means "leave the key absent".
    static constexpr int32_t kNoDefault = INT32_MIN;

    // nullptr goes back to the built-in in-memory store. The store must outlive its use here.
    static void SetStore(eng::IPrefStore* store);
    static eng::IPrefStore& Store();

    static bool GetBool(std::string_view key, bool defaultValue = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    // Present: stores old + number (saturating) and returns true. Absent: stores defaultValue, unless it
    // is kNoDefault, and returns false; number is not added to the default.
    static bool AddInt(std::string_view key, int32_t number, int32_t defaultValue = 0);

    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Writes everything to disk now.
    static void Save();
};
