#pragma once
// A preference store that lives in memory only. Unit tests and the default of the game's helpers use it.
#include <map>

#include "engine/prefs/PrefStore.h"

namespace eng {

class MemoryPrefStore : public IPrefStore {
public:
    std::optional<int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::optional<PrefValue> Get(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override { return true; }
    std::vector<PrefEntry> Entries() const override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace eng
