#include "game/services/UsageEventStore.h"

#include <sqlite3.h>

#include <random>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "UsageStore";

std::string Column(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

nlohmann::ordered_json ParseOrText(const std::string& text) {
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return nlohmann::ordered_json(text);
    return parsed;
}

std::string NewHexId() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[gen() & 15];
    return id;
}
}  // namespace

UsageEventStore::~UsageEventStore() { Close(); }

bool UsageEventStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        eng::Log::Error(kTag, std::string("statement failed: ") + (err != nullptr ? err : "unknown"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool UsageEventStore::Open(const std::string& path, bool readOnly) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Close();
    path_ = path;
    readOnly_ = readOnly;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        eng::Log::Error(kTag, "cannot open the usage event store " + path + ": " +
                                  (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"));
        if (db_ != nullptr) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (readOnly) return true;
    bool ok = Exec("PRAGMA journal_mode=WAL;") && Exec("PRAGMA synchronous=NORMAL;") &&
              Exec("CREATE TABLE IF NOT EXISTS events ("
                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " time_ms INTEGER NOT NULL,"
                   " op TEXT NOT NULL,"
                   " path TEXT NOT NULL,"
                   " params TEXT NOT NULL,"
                   " detail TEXT NOT NULL);") &&
              Exec("CREATE INDEX IF NOT EXISTS events_path_time ON events(path, time_ms);") &&
              Exec("CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY, v TEXT NOT NULL);");
    if (ok && sqlite3_prepare_v2(db_, "INSERT INTO events(time_ms, op, path, params, detail) VALUES(?1,?2,?3,?4,?5)",
                                 -1, &insert_, nullptr) != SQLITE_OK) {
        eng::Log::Error(kTag, std::string("cannot prepare the insert: ") + sqlite3_errmsg(db_));
        ok = false;
    }
    if (!ok) Close();
    return ok;
}

void UsageEventStore::Close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (insert_ != nullptr) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

bool UsageEventStore::Append(const std::string& op, const std::string& path, const nlohmann::ordered_json& params,
                             const nlohmann::ordered_json& detail, int64_t timeMs) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (insert_ == nullptr) return false;
    const std::string paramsText = params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const std::string detailText = detail.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    sqlite3_bind_int64(insert_, 1, timeMs);
    sqlite3_bind_text(insert_, 2, op.c_str(), static_cast<int>(op.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, path.c_str(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 4, paramsText.c_str(), static_cast<int>(paramsText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 5, detailText.c_str(), static_cast<int>(detailText.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) {
        eng::Log::Error(kTag, std::string("cannot store a usage record: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<UsageEventRow> UsageEventStore::Query(const UsageEventFilter& filter) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<UsageEventRow> rows;
    if (db_ == nullptr) return rows;
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT id, time_ms, op, path, params, detail FROM events"
        " WHERE (?1 IS NULL OR path = ?1) AND (?2 IS NULL OR time_ms >= ?2)"
        " ORDER BY id LIMIT ?3";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        eng::Log::Error(kTag, std::string("cannot read the usage records: ") + sqlite3_errmsg(db_));
        return rows;
    }
    if (filter.event) {
        sqlite3_bind_text(stmt, 1, filter.event->c_str(), static_cast<int>(filter.event->size()), SQLITE_TRANSIENT);
    }
    if (filter.sinceMs) sqlite3_bind_int64(stmt, 2, *filter.sinceMs);
    sqlite3_bind_int64(stmt, 3, filter.limit);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        UsageEventRow row;
        row.id = sqlite3_column_int64(stmt, 0);
        row.timeMs = sqlite3_column_int64(stmt, 1);
        row.op = Column(stmt, 2);
        row.path = Column(stmt, 3);
        row.params = ParseOrText(Column(stmt, 4));
        row.detail = ParseOrText(Column(stmt, 5));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

int64_t UsageEventStore::Count() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) return 0;
    sqlite3_stmt* stmt = nullptr;
    int64_t n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        n = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return n;
}

std::string UsageEventStore::DeviceId() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) return {};
    sqlite3_stmt* stmt = nullptr;
    std::string id;
    if (sqlite3_prepare_v2(db_, "SELECT v FROM meta WHERE k = 'device_id'", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        id = Column(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (!id.empty() || readOnly_) return id;
    id = NewHexId();
    stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO meta(k, v) VALUES('device_id', ?1)", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_DONE) eng::Log::Error(kTag, "cannot keep the device id");
    }
    sqlite3_finalize(stmt);
    return id;
}
