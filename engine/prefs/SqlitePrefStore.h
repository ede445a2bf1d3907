#pragma once
// The preference store on disk: one SQLite file in WAL mode, each value kept with its type.
// Every value is read into memory when the store opens; writes change the memory copy at once and are
// written to the file in one transaction per Flush(), so a crash loses only what was not flushed yet and
// never leaves half of a value or half of a flush behind. The destructor flushes.
// A file that cannot be opened or read as a preference database is renamed aside with a time stamp
// (never deleted), logged, and a fresh file is used. Should even that fail, the store keeps working in
// memory and says so in the log.
#include <map>
#include <optional>
#include <string>

#include "engine/prefs/PrefStore.h"

struct sqlite3;

namespace eng {

class SqlitePrefStore final : public IPrefStore {
public:
    // DataDir()/prefs.sqlite3
    static std::string DefaultPath();

    explicit SqlitePrefStore(std::string path = DefaultPath());
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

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
    bool Flush() override;
    std::vector<PrefEntry> Entries() const override;

    const std::string& Path() const { return path_; }
    // False when no file could be used and the values live in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // Where a damaged file was moved at open, if it was.
    const std::optional<std::string>& MovedAsidePath() const { return movedAside_; }
    bool HasPendingWrites() const { return deleteAllPending_ || !pending_.empty(); }

private:
    bool Open();
    bool LoadAll();
    void Close();
    void MoveAside();
    bool WritePending();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::optional<std::string> movedAside_;
    std::map<std::string, PrefValue, std::less<>> values_;
    // Key -> value to write, or none to delete. Applied after a pending DeleteAll.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool deleteAllPending_ = false;
};

}  // namespace eng
