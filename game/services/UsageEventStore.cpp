#include "game/services/UsageEventStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePages.h"
#include "engine/prefs/SqliteSideLog.h"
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

// A batch in the pending file: its count, then each record's row id, time and texts.
struct PendingRecord {
    int64_t id = 0;
    int64_t timeMs = 0;
    std::string_view op, path, params, detail;
};

constexpr const char* kPendingHeader = "events";
constexpr uint64_t kMaxId = uint64_t(1) << 62;
constexpr uint64_t kMaxTimeMs = uint64_t(1) << 53;

// Reads the pending file's records after `after`, in order, each passed to `each`; answers why the file
// did not read whole (the records before that were passed on), or nothing. `file` keeps the bytes the
// records point into; `lastId` is the highest id read.
template <typename Each>
std::optional<std::string> ReadPending(const std::string& path, int64_t after, eng::SqliteSideLog::Contents* file,
                                       int64_t* lastId, Each each) {
    *file = eng::SqliteSideLog::Read(path);
    if (!file->header.empty() && file->header != kPendingHeader) return "it is not a file of usage records";
    int64_t last = 0;
    for (size_t e = 0; e < file->entries.size(); ++e) {
        eng::SideLogReader r(file->entries[e]);
        const std::string bad = "batch " + std::to_string(e + 1) + " in it does not read";
        uint32_t count = 0;
        if (!r.U32(&count) || count > file->entries[e].size()) return bad;
        std::vector<PendingRecord> batch(count);  // a batch goes on whole or not at all
        for (PendingRecord& rec : batch) {
            uint64_t id = 0, time = 0;
            if (!r.U64(&id) || id == 0 || id > kMaxId || int64_t(id) <= last || !r.U64(&time) || time > kMaxTimeMs ||
                !r.Text(&rec.op, UsageEventStore::kMaxRecordBytes) || !r.Text(&rec.path, UsageEventStore::kMaxRecordBytes) ||
                !r.Text(&rec.params, UsageEventStore::kMaxRecordBytes) ||
                !r.Text(&rec.detail, UsageEventStore::kMaxRecordBytes) ||
                rec.path.size() + rec.params.size() + rec.detail.size() > UsageEventStore::kMaxRecordBytes)
                return bad;
            rec.id = last = int64_t(id);
            rec.timeMs = int64_t(time);
        }
        if (!r.AtEnd()) return bad;
        *lastId = std::max(*lastId, last);
        for (const PendingRecord& rec : batch)
            if (rec.id > after) each(rec);
    }
    if (file->state == eng::SqliteSideLog::State::Damaged) return file->why;
    return std::nullopt;
}

int64_t IntOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int64_t v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        v = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return v;
}

// The highest id the table took from the pending file (kept in meta with the records it moved in).
int64_t MovedThrough(sqlite3* db) {
    const int64_t v = IntOf(db, "SELECT v FROM meta WHERE k = 'moved'");
    if (v < 0 || uint64_t(v) > kMaxId) {
        eng::Log::Warn(kTag, "the store's last moved record id is out of range (" + std::to_string(v) + "): read as 0");
        return 0;
    }
    return v;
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
    // Ids are given by the store; a record moved in twice is written once.
    if (ok && sqlite3_prepare_v2(db_,
                                 "INSERT OR IGNORE INTO events(id, time_ms, op, path, params, detail)"
                                 " VALUES(?1,?2,?3,?4,?5,?6)",
                                 -1, &insert_, nullptr) != SQLITE_OK) {
        eng::Log::Error(kTag, std::string("cannot prepare the insert: ") + sqlite3_errmsg(db_));
        ok = false;
    }
    if (!ok) {
        Close();
        return false;
    }
    // The records a kill left in the pending file go into the table first.
    movedThrough_ = MovedThrough(db_);
    lastPendingId_ = 0;
    if (path != ":memory:") {  // a private store in memory has its records go straight in
        pendingFile_ = new eng::SqliteSideLog(PendingPath());
        std::string why;
        if (!pendingFile_->Open(kPendingHeader, &why))
            eng::Log::Warn(kTag, "cannot open " + PendingPath() + " (" + why + "): records go straight into the store");
        MoveLocked(nullptr, 0, 0);
    }
    nextId_ = std::max({IntOf(db_, "SELECT COALESCE(MAX(id), 0) FROM events"), movedThrough_, lastPendingId_}) + 1;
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
        SettleLocked();  // the records still waiting count too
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
                SettleLocked();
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
    SettleLocked();
    accepting_ = false;
    {
        std::lock_guard<std::mutex> lock(waitingMutex_);
        waiting_.clear();
        waitingCount_ = 0;
    }
    flushing_.clear();
    if (insert_ != nullptr) sqlite3_finalize(insert_);
    insert_ = nullptr;
    delete pendingFile_;
    pendingFile_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

bool UsageEventStore::Append(const std::string& op, const std::string& path, const nlohmann::ordered_json& params,
                             const nlohmann::ordered_json& detail, int64_t timeMs) {
    if (!accepting_) return false;
    return AppendText(op, path, Bounded(params), Bounded(detail), timeMs);
}

bool UsageEventStore::AppendText(std::string_view op, std::string_view path, std::string_view params,
                                 std::string_view detail, int64_t timeMs) {
    // The game's thread never waits here for the file: the pruner may hold it for a while.
    if (!accepting_) return false;
    std::string cut;
    if (path.size() > kMaxValueBytes) path = cut = CutText(path, kMaxValueBytes);
    const size_t bytes = path.size() + params.size() + detail.size();
    if (bytes > kMaxRecordBytes) {
        eng::Log::Warn(kTag, "usage record " + CutText(path, 64) + " is " + std::to_string(bytes) +
                                 " bytes with its texts cut, over " + std::to_string(kMaxRecordBytes) + ": dropped");
        return false;
    }
    bytesSincePrune_ += static_cast<int64_t>(bytes);
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(waitingMutex_);
        if (waitingCount_ == waiting_.size()) {
            // Room for an ordinary record from the start, so a slot seldom grows later.
            Waiting& slot = waiting_.emplace_back();
            slot.path.reserve(64);
            slot.params.reserve(256);
        }
        Waiting& row = waiting_[waitingCount_++];
        row.timeMs = timeMs;
        row.op.assign(op);
        row.path.assign(path);
        row.params.assign(params);
        row.detail.assign(detail);
        waiting = waitingCount_;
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

size_t UsageEventStore::TakeWaiting() {
    // A slot whose texts grew past this gives its room back rather than keep it for good.
    constexpr size_t kKeptRoom = 4096;
    for (Waiting& row : flushing_)
        for (std::string* text : {&row.path, &row.params, &row.detail})
            if (text->capacity() > kKeptRoom) std::string().swap(*text);
    std::lock_guard<std::mutex> lock(waitingMutex_);
    waiting_.swap(flushing_);
    const size_t n = waitingCount_;
    waitingCount_ = 0;
    return n;
}

bool UsageEventStore::Flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return FlushLocked();
}


bool UsageEventStore::FlushLocked() {
    if (insert_ == nullptr) return true;
    const size_t count = TakeWaiting();
    if (count == 0) return true;
    const int64_t firstId = nextId_;
    nextId_ += static_cast<int64_t>(count);
    if (pendingFile_ != nullptr && pendingFile_->IsOpen() && pendingFile_->Size() < kMaxPendingBytes) {
        batch_.Clear();
        batch_.U32(static_cast<uint32_t>(count));
        for (size_t i = 0; i < count; ++i) {
            const Waiting& row = flushing_[i];
            batch_.U64(static_cast<uint64_t>(firstId) + i);
            batch_.U64(static_cast<uint64_t>(std::max<int64_t>(row.timeMs, 0)));
            batch_.Text(row.op);
            batch_.Text(row.path);
            batch_.Text(row.params);
            batch_.Text(row.detail);
        }
        std::string why;
        if (pendingFile_->Append(batch_.Bytes(), &why)) {
            pendingFailing_ = false;
            appendFailing_ = false;
            if (pendingFile_->Size() >= kMoveBytes) MoveLocked(nullptr, 0, 0);
            return true;
        }
        if (!pendingFailing_)
            eng::Log::Warn(kTag, "cannot write to " + PendingPath() + " (" + why + "): records go straight into the store");
        pendingFailing_ = true;
    }
    return MoveLocked(flushing_.data(), count, firstId);
}

void UsageEventStore::SettleLocked() {
    FlushLocked();
    if (pendingFile_ != nullptr && pendingFile_->Size() > 0) MoveLocked(nullptr, 0, 0);
}

bool UsageEventStore::MoveLocked(const Waiting* direct, size_t directCount, int64_t directFirstId) {
    if (insert_ == nullptr) return true;
    eng::SqliteSideLog::Contents file;
    std::vector<PendingRecord> records;
    const std::optional<std::string> damage =
        pendingFile_ == nullptr ? std::nullopt
                                : ReadPending(PendingPath(), movedThrough_, &file, &lastPendingId_,
                                              [&](const PendingRecord& rec) { records.push_back(rec); });
    const bool dirty = damage || file.state != eng::SqliteSideLog::State::Clean;
    if (records.empty() && direct == nullptr && !dirty) {
        if (pendingFile_ != nullptr) pendingFile_->Clear(nullptr);  // only records the table has already
        return true;
    }
    int64_t last = movedThrough_;
    auto insert = [&](int64_t id, int64_t timeMs, std::string_view op, std::string_view path, std::string_view params,
                      std::string_view detail) {
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        sqlite3_bind_int64(insert_, 1, id);
        sqlite3_bind_int64(insert_, 2, timeMs);
        sqlite3_bind_text(insert_, 3, op.data(), static_cast<int>(op.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 4, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 5, params.data(), static_cast<int>(params.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 6, detail.data(), static_cast<int>(detail.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(insert_);
        last = std::max(last, id);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < records.size(); ++i) {
        const PendingRecord& r = records[i];
        rc = insert(r.id, r.timeMs, r.op, r.path, r.params, r.detail);
    }
    for (size_t i = 0; direct != nullptr && rc == SQLITE_OK && i < directCount; ++i) {
        const Waiting& row = direct[i];
        rc = insert(directFirstId + static_cast<int64_t>(i), row.timeMs, row.op, row.path, row.params, row.detail);
    }
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc == SQLITE_OK && last > movedThrough_) {
        sqlite3_stmt* mark = nullptr;
        rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO meta(k, v) VALUES('moved', ?1)", -1, &mark, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(mark, 1, last);
            rc = sqlite3_step(mark) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        }
        sqlite3_finalize(mark);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (direct != nullptr) {
            // The records that could go nowhere are dropped; the pending file keeps its own.
            if (!appendFailing_) eng::Log::Error(kTag, "cannot store usage records (dropped until it works again): " + why);
            appendFailing_ = true;
        } else if (!moveFailing_) {
            eng::Log::Warn(kTag, "cannot move the usage records of " + PendingPath() + " into the store (" + why +
                                     "): they stay there");
        }
        if (direct == nullptr) moveFailing_ = true;
        return false;
    }
    movedThrough_ = last;
    moveFailing_ = false;
    if (direct != nullptr) appendFailing_ = false;
    // Every record read is in the table now; the rest of a damaged file is kept aside, a torn end dropped.
    std::string why;
    if (damage && pendingFile_ != nullptr) {
        const std::optional<std::string> aside = pendingFile_->MoveAside(&why);
        eng::Log::Error(kTag, PendingPath() + " is damaged (" + *damage + "): " +
                                  (aside ? "moved to " + *aside : "cannot be moved aside (" + why + ")") + "; the " +
                                  std::to_string(records.size()) + " records before the damage are kept");
        if (!aside) pendingFile_->Clear(nullptr);
        return true;
    }
    if (file.state == eng::SqliteSideLog::State::TornTail)
        eng::Log::Warn(kTag, "the last usage records in " + PendingPath() + " were cut short (" + file.why +
                                 ": the game stopped while writing them) and are dropped");
    if (pendingFile_ != nullptr && !pendingFile_->Clear(&why))
        eng::Log::Warn(kTag, "cannot empty " + PendingPath() + ": " + why);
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
    SettleLocked();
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
    int64_t sent = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row.id = sqlite3_column_int64(stmt, 0);
        row.timeMs = sqlite3_column_int64(stmt, 1);
        row.op = Column(stmt, 2);
        row.path = Column(stmt, 3);
        row.params = ParseOrText(Column(stmt, 4));
        row.detail = ParseOrText(Column(stmt, 5));
        each(row);
        ++sent;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(sqlite3_errstr(rc));
    if (readOnly_ && path_ != ":memory:") {
        // The game, running or killed, keeps its newest records in the pending file: a reader reads them
        // there, after the table's.
        const int64_t after = std::max(IntOf(db_, "SELECT COALESCE(MAX(id), 0) FROM events"), MovedThrough(db_));
        eng::SqliteSideLog::Contents file;
        int64_t lastId = 0;
        const std::optional<std::string> damage = ReadPending(PendingPath(), after, &file, &lastId, [&](const PendingRecord& r) {
            if ((filter.limit >= 0 && sent >= filter.limit) || (filter.event && r.path != *filter.event) ||
                (filter.sinceMs && r.timeMs < *filter.sinceMs))
                return;
            row.id = r.id;
            row.timeMs = r.timeMs;
            row.op = std::string(r.op);
            row.path = std::string(r.path);
            row.params = ParseOrText(std::string(r.params));
            row.detail = ParseOrText(std::string(r.detail));
            each(row);
            ++sent;
        });
        // The game sets a damaged file aside when it next starts; until then a reader says what it left out.
        if (damage)
            eng::Log::Warn(kTag, PendingPath() + " is damaged (" + *damage +
                                     "): the records in it from there on are not shown");
    }
    return true;
}

int64_t UsageEventStore::Count() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) return 0;
    SettleLocked();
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
