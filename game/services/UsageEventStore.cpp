#include "game/services/UsageEventStore.h"

#include <sqlite3.h>

#include <random>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePages.h"
#include "game/core/StringFormat.h"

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

// Long texts cut to the store's bound, then compact JSON.
void CutLongTexts(nlohmann::ordered_json& j) {
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (text.size() > UsageEventStore::kMaxValueBytes) j = CutText(text, UsageEventStore::kMaxValueBytes);
    } else if (j.is_structured()) {
        for (auto& item : j) CutLongTexts(item);
    }
}

std::string Bounded(const nlohmann::ordered_json& value) {
    nlohmann::ordered_json copy = value;
    CutLongTexts(copy);
    return copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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

namespace {
// The events table after its name. A plain rowid key: the rows go in time order and the prune deletes the
// oldest, so the next id is always past every stored one without AUTOINCREMENT's counter, which took a
// page of its own at every batch.
std::string EventsColumns(const char* name) {
    return std::string(name) +
           " (id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, op TEXT NOT NULL, path TEXT NOT NULL,"
           " params TEXT NOT NULL, detail TEXT NOT NULL);";
}
}  // namespace

void UsageEventStore::DropAutoIncrement() {
    sqlite3_stmt* stmt = nullptr;
    bool old = false;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'events' AND sql LIKE '%AUTOINCREMENT%'", -1,
                           &stmt, nullptr) == SQLITE_OK)
        old = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    if (!old) return;
    // One transaction: a crash in the middle leaves the older table as it was.
    const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE events_plain " + EventsColumns("") +
                            "INSERT INTO events_plain SELECT id, time_ms, op, path, params, detail FROM events;"
                            "DROP TABLE events; ALTER TABLE events_plain RENAME TO events;"
                            "DELETE FROM sqlite_sequence WHERE name = 'events'; COMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        eng::Log::Error(kTag, std::string("cannot rebuild the usage records' table: ") + (err ? err : "?"));
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_free(err);
}

bool UsageEventStore::Open(const std::string& path, bool readOnly) {
    JoinPrune();  // before the lock: a running pruner needs it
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
    // auto_vacuum and the page size only take on a new file (before the first table); an older file
    // keeps its pages, which the pruning still reuses, until the pruner rebuilds it with small ones.
    bool ok = Exec("PRAGMA page_size=512;") && Exec("PRAGMA auto_vacuum=INCREMENTAL;") && Exec("PRAGMA journal_mode=WAL;") &&
              Exec("PRAGMA synchronous=NORMAL;") && Exec("PRAGMA journal_size_limit=1048576;") &&
              Exec("PRAGMA wal_autocheckpoint=256;") &&
              Exec((std::string("CREATE TABLE IF NOT EXISTS ") + EventsColumns("events")).c_str()) &&
              // Reading by event is rare (the analytics command) and scans fast enough; an index would
              // double the pages every batch of records writes.
              Exec("DROP INDEX IF EXISTS events_path_time;") &&
              Exec("CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY, v TEXT NOT NULL);");
    if (ok && sqlite3_prepare_v2(db_, "INSERT INTO events(time_ms, op, path, params, detail) VALUES(?1,?2,?3,?4,?5)",
                                 -1, &insert_, nullptr) != SQLITE_OK) {
        eng::Log::Error(kTag, std::string("cannot prepare the insert: ") + sqlite3_errmsg(db_));
        ok = false;
    }
    if (!ok) {
        Close();
        return false;
    }
    accepting_ = true;
    // The store is opened by the first record, on the game's thread: its prune runs beside the game.
    StartBackgroundPrune(eng::WallClock::NowMs());
    return true;
}

int64_t UsageEventStore::DeleteBatches(const char* sql, int64_t bound) {
    // One short transaction per batch: an append from the game waits for one batch at most (about a
    // millisecond).
    constexpr int64_t kBatch = 1000;
    int64_t total = 0;
    for (;;) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (db_ == nullptr) return total;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            eng::Log::Error(kTag, std::string("cannot prune the usage records: ") + sqlite3_errmsg(db_));
            return total;
        }
        sqlite3_bind_int64(stmt, 1, bound);
        sqlite3_bind_int64(stmt, 2, kBatch);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            eng::Log::Error(kTag, std::string("cannot prune the usage records: ") + sqlite3_errmsg(db_));
            return total;
        }
        const int64_t n = sqlite3_changes(db_);
        total += n;
        if (n < kBatch) return total;
    }
}

void UsageEventStore::Shrink() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "PRAGMA incremental_vacuum;", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
}

int64_t UsageEventStore::Prune(int64_t nowMs) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (db_ == nullptr || readOnly_) return 0;
        lastPruneMs_ = nowMs;
        FlushLocked();  // the records still waiting count too
    }
    // Rows come in time order, so the oldest is the first: while it is recent there is nothing to drop,
    // and the table (without an index on time) is not read through every hour.
    const int64_t cutoffMs = nowMs - kKeepDays * 24 * 3600 * 1000;
    bool anyOld = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT time_ms FROM events ORDER BY id LIMIT 1", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            anyOld = sqlite3_column_int64(stmt, 0) < cutoffMs;
        sqlite3_finalize(stmt);
    }
    int64_t dropped = anyOld ? DeleteBatches("DELETE FROM events WHERE id IN (SELECT id FROM events WHERE time_ms < ?1 "
                                             "ORDER BY id LIMIT ?2)",
                                             cutoffMs)
                             : 0;
    int64_t maxId = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT COALESCE(MAX(id), 0) FROM events", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            maxId = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Ids only grow, so the newest kKeepRows rows are the ones above max - kKeepRows.
    dropped += DeleteBatches("DELETE FROM events WHERE id IN (SELECT id FROM events WHERE id <= ?1 ORDER BY id LIMIT ?2)",
                             maxId - kKeepRows);
    // The newest rows that fit in kKeepBytes stay: everything up to the newest row beyond them goes.
    int64_t overBytes = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        sqlite3_stmt* stmt = nullptr;
        if (db_ != nullptr &&
            sqlite3_prepare_v2(db_,
                               "SELECT COALESCE(MAX(id), 0) FROM (SELECT id, SUM(length(path) + length(params) +"
                               " length(detail)) OVER (ORDER BY id DESC) AS newer FROM events) WHERE newer > ?1",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, kKeepBytes);
            if (sqlite3_step(stmt) == SQLITE_ROW) overBytes = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        bytesSincePrune_ = 0;
    }
    if (overBytes > 0) {
        dropped += DeleteBatches(
            "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE id <= ?1 ORDER BY id LIMIT ?2)", overBytes);
    }
    if (dropped > 0) {
        // The freed pages are reused by the next records; the log goes back to the disk now. (Giving the
        // pages back too is MakeRoom's job, for a full disk: it costs as much as the deletes.)
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (db_ != nullptr) sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        eng::Log::Info(kTag, "dropped " + std::to_string(dropped) + " old usage records");
    }
    return dropped;
}

bool UsageEventStore::MakeRoom() {
    int64_t cut = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (db_ == nullptr || readOnly_) return false;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT MIN(id), MAX(id) FROM events", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            cut = (sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 1)) / 2;
        sqlite3_finalize(stmt);
    }
    const int64_t dropped = DeleteBatches(
        "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE id <= ?1 ORDER BY id LIMIT ?2)", cut);
    Shrink();
    eng::Log::Warn(kTag, "the disk is full: dropped " + std::to_string(dropped) +
                             " usage records to make room for the saves");
    return true;  // the checkpoint alone may have given back the log's space
}

void UsageEventStore::StartBackgroundPrune(int64_t nowMs) {
    // Called under the mutex: a pruner still at work needs that mutex, so it is never waited for here.
    if (pruning_) return;
    // A finished pruner has left every lock behind: joining it does not wait on anything.
    if (pruner_.joinable()) pruner_.join();
    lastPruneMs_ = nowMs;
    pruning_ = true;
    pruner_ = std::thread([this, nowMs] {
        Prune(nowMs);
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            if (db_ != nullptr && !readOnly_) {
                FlushLocked();
                DropAutoIncrement();
                eng::UseSmallPages(db_, kTag, "the usage event store");
            }
        }
        pruning_ = false;
    });
}

void UsageEventStore::JoinPrune() {
    if (pruner_.joinable() && pruner_.get_id() != std::this_thread::get_id()) pruner_.join();
}

void UsageEventStore::Close() {
    JoinPrune();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    FlushLocked();
    accepting_ = false;
    {
        std::lock_guard<std::mutex> lock(waitingMutex_);
        waiting_.clear();
    }
    if (insert_ != nullptr) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

bool UsageEventStore::Append(const std::string& op, const std::string& path, const nlohmann::ordered_json& params,
                             const nlohmann::ordered_json& detail, int64_t timeMs) {
    // The game's thread never waits here for the file: the pruner may hold it for a while.
    if (!accepting_) return false;
    Waiting row{timeMs, op, CutText(path, kMaxValueBytes), Bounded(params), Bounded(detail)};
    const size_t bytes = row.path.size() + row.params.size() + row.detail.size();
    if (bytes > kMaxRecordBytes) {
        eng::Log::Warn(kTag, "usage record " + CutText(row.path, 64) + " is " + std::to_string(bytes) +
                                 " bytes with its texts cut, over " + std::to_string(kMaxRecordBytes) + ": dropped");
        return false;
    }
    bytesSincePrune_ += static_cast<int64_t>(bytes);
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(waitingMutex_);
        waiting_.push_back(std::move(row));
        waiting = waiting_.size();
    }
    // Once an hour the old rows go, off the caller's thread.
    const bool prune = timeMs - lastPruneMs_ >= kPruneIntervalMs || bytesSincePrune_ >= kKeepBytes / 4;
    if (waiting >= kMaxWaiting || prune) {
        std::unique_lock<std::recursive_mutex> lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            FlushLocked();
            if (prune) StartBackgroundPrune(timeMs);
        }
    }
    return true;
}

bool UsageEventStore::Flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return FlushLocked();
}


bool UsageEventStore::FlushLocked() {
    if (insert_ == nullptr) return true;
    std::vector<Waiting> rows;
    {
        std::lock_guard<std::mutex> lock(waitingMutex_);
        rows.swap(waiting_);
    }
    if (rows.empty()) return true;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        const Waiting& row = rows[i];
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        sqlite3_bind_int64(insert_, 1, row.timeMs);
        sqlite3_bind_text(insert_, 2, row.op.data(), static_cast<int>(row.op.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 3, row.path.data(), static_cast<int>(row.path.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 4, row.params.data(), static_cast<int>(row.params.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 5, row.detail.data(), static_cast<int>(row.detail.size()), SQLITE_STATIC);
        rc = sqlite3_step(insert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!appendFailing_) {
            eng::Log::Error(kTag, "cannot store usage records (dropped until it works again): " + why);
        }
        appendFailing_ = true;
        return false;
    }
    appendFailing_ = false;
    return true;
}

std::vector<UsageEventRow> UsageEventStore::Query(const UsageEventFilter& filter) {
    std::vector<UsageEventRow> rows;
    ForEach(filter, [&rows](const UsageEventRow& row) { rows.push_back(row); });
    return rows;
}

bool UsageEventStore::ForEach(const UsageEventFilter& filter, const std::function<void(const UsageEventRow&)>& each,
                              std::string* error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto fail = [&](const std::string& why) {
        eng::Log::Error(kTag, "cannot read the usage records: " + why);
        if (error) *error = why;
        return false;
    };
    if (db_ == nullptr) return fail("the store is not open");
    FlushLocked();
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT id, time_ms, op, path, params, detail FROM events"
        " WHERE (?1 IS NULL OR path = ?1) AND (?2 IS NULL OR time_ms >= ?2)"
        " ORDER BY id LIMIT ?3";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db_));
    if (filter.event) {
        sqlite3_bind_text(stmt, 1, filter.event->c_str(), static_cast<int>(filter.event->size()), SQLITE_TRANSIENT);
    }
    if (filter.sinceMs) sqlite3_bind_int64(stmt, 2, *filter.sinceMs);
    sqlite3_bind_int64(stmt, 3, filter.limit);
    UsageEventRow row;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row.id = sqlite3_column_int64(stmt, 0);
        row.timeMs = sqlite3_column_int64(stmt, 1);
        row.op = Column(stmt, 2);
        row.path = Column(stmt, 3);
        row.params = ParseOrText(Column(stmt, 4));
        row.detail = ParseOrText(Column(stmt, 5));
        each(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(sqlite3_errstr(rc));
    return true;
}

int64_t UsageEventStore::Count() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) return 0;
    FlushLocked();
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
