#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

namespace eng {
namespace {
constexpr const char* kTag = "Prefs";

const PrefValue* Find(const std::map<std::string, PrefValue, std::less<>>& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

std::string SqliteError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::Error(kTag, std::string("sqlite: ") + sql + ": " + (err ? err : SqliteError(db)));
    sqlite3_free(err);
    return false;
}

std::string TimeStampSuffix() {
    std::time_t t = static_cast<std::time_t>(WallClock::NowMs() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

std::string SqlitePrefStore::DefaultPath() { return DataDir() + "/prefs.sqlite3"; }

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
    if (Open() && LoadAll()) return;
    Close();
    MoveAside();
    values_.clear();
    if (movedAside_ && Open() && LoadAll()) return;
    Close();
    values_.clear();
    Log::Error(kTag, "cannot use " + path_ + ": preferences are kept in memory only for this run");
}

SqlitePrefStore::~SqlitePrefStore() {
    Flush();
    Close();
}

bool SqlitePrefStore::Open() {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(kTag, "cannot open " + path_ + ": " + SqliteError(db_));
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL: a flush is one append to the log; a crash mid-flush leaves the last committed state.
    // synchronous=FULL syncs the log at each commit, so a flushed value survives a power cut too
    // (about 0.25 ms per flush of a city record here, against 0.08 ms without the sync).
    return Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=FULL") &&
           Exec(db_,
                "CREATE TABLE IF NOT EXISTS prefs ("
                " key TEXT PRIMARY KEY NOT NULL,"
                " type INTEGER NOT NULL,"
                " value NOT NULL) WITHOUT ROWID");
}

bool SqlitePrefStore::LoadAll() {
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok() || sqlite3_step(check.get()) != SQLITE_ROW) {
            Log::Error(kTag, "cannot check " + path_ + ": " + SqliteError(db_));
            return false;
        }
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
            Log::Error(kTag, path_ + " is damaged: " + (verdict ? reinterpret_cast<const char*>(verdict) : "?"));
            return false;
        }
    }
    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select.ok()) {
        Log::Error(kTag, "cannot read " + path_ + ": " + SqliteError(db_));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const unsigned char* k = sqlite3_column_text(s, 0);
        std::string key(k ? reinterpret_cast<const char*>(k) : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        int type = sqlite3_column_int(s, 1);
        switch (static_cast<PrefType>(type)) {
            case PrefType::Int: {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    Log::Warn(kTag, "key \"" + key + "\" holds an int out of range, skipped");
                    continue;
                }
                values_[key] = static_cast<int32_t>(v);
                break;
            }
            case PrefType::Float: values_[key] = static_cast<float>(sqlite3_column_double(s, 2)); break;
            case PrefType::String: {
                const unsigned char* t = sqlite3_column_text(s, 2);
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "",
                                           static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                break;
            }
            default: Log::Warn(kTag, "key \"" + key + "\" has unknown type " + std::to_string(type) + ", skipped");
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error(kTag, "cannot read " + path_ + ": " + SqliteError(db_));
        return false;
    }
    return true;
}

void SqlitePrefStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefStore::MoveAside() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string target = path_ + ".corrupt-" + TimeStampSuffix();
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = path_ + ".corrupt-" + TimeStampSuffix() + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::Error(kTag, "cannot move aside " + path_ + ": " + ec.message());
        return;
    }
    // The log files belong to the damaged database; they go with it.
    for (const char* side : {"-wal", "-shm"}) {
        if (std::filesystem::exists(path_ + side, ec)) std::filesystem::rename(path_ + side, target + side, ec);
    }
    movedAside_ = target;
    Log::Error(kTag, "unreadable preference file moved to " + target + ", starting with fresh preferences");
}

std::optional<int32_t> SqlitePrefStore::GetInt(std::string_view key) const {
    return ReadTyped<int32_t>(kTag, key, Find(values_, key));
}
std::optional<float> SqlitePrefStore::GetFloat(std::string_view key) const {
    return ReadTyped<float>(kTag, key, Find(values_, key));
}
std::optional<std::string> SqlitePrefStore::GetString(std::string_view key) const {
    return ReadTyped<std::string>(kTag, key, Find(values_, key));
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), PrefValue(value));
}
void SqlitePrefStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), PrefValue(value));
}
void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    pending_.insert_or_assign(std::string(key), PrefValue(std::string(value)));
}

std::optional<PrefValue> SqlitePrefStore::Get(std::string_view key) const {
    const PrefValue* v = Find(values_, key);
    return v ? std::optional<PrefValue>(*v) : std::nullopt;
}

bool SqlitePrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqlitePrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePrefStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleteAllPending_ = true;
}

std::vector<PrefEntry> SqlitePrefStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back({k, v});
    return out;
}

bool SqlitePrefStore::Flush() {
    if (!HasPendingWrites()) return true;
    if (!db_) return true;  // memory only, already logged at open
    if (!WritePending()) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        Log::Error(kTag, "flush failed, " + std::to_string(pending_.size()) + " changes kept for the next flush");
        return false;
    }
    pending_.clear();
    deleteAllPending_ = false;
    return true;
}

bool SqlitePrefStore::WritePending() {
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    if (deleteAllPending_ && !Exec(db_, "DELETE FROM prefs")) return false;
    Statement upsert(db_,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.ok() || !remove.ok()) {
        Log::Error(kTag, "cannot prepare a flush: " + SqliteError(db_));
        return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? upsert.get() : remove.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(*value)));
            if (auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE) {
            Log::Error(kTag, "cannot write \"" + key + "\": " + SqliteError(db_));
            return false;
        }
    }
    return Exec(db_, "COMMIT");
}

}  // namespace eng
