#pragma once
// The desktop home of usage records: a SQLite file "<data folder>/events.sqlite3" (WAL) with one row per
// call that reached the in-house usage sink, holding its operation, path, parameters as recorded (JSON) and a
// wall-clock time stamp. It also keeps the device id made on the first run. Every statement is prepared with
// bound parameters. A store that cannot be opened logs once and drops records; it never stops the game.
// It is bounded (the last 30 days, at most 50,000 rows and 8 MiB of record text, each record cut to size) and its write-ahead log is held to 1 MiB, so it
// never takes the space the player's saves need; on a full disk it gives way first (MakeRoom).
// Appends wait in memory until a Flush (the game flushes with its autosave, every few seconds, and at pause
// and quit), which appends them, numbered, to the pending file beside the store ("-pending",
// SqliteSideLog.h) in one write: a SQLite transaction for so few records would write two or three pages
// of 512 bytes twice over (log and file). The pending file goes into the table in one transaction once it
// holds kMoveBytes, when the store closes or opens, and before a read or a prune; each record keeps its
// number (the row id), so moving it in twice (a kill between the commit and emptying the pending file)
// writes it once. Reads, Close and a full batch flush first. An append never waits for the file (the
// pruner may hold it while it rebuilds an older file with small pages); a flush does.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/SqliteSideLog.h"

struct sqlite3;
struct sqlite3_stmt;

struct UsageEventRow {
    int64_t id = 0;
    int64_t timeMs = 0;
    std::string op;    // the sink operation: "record", "recordADShown", "sendSSPFill", ...
    std::string path;  // the event name, or the operation for ad records without a path
    nlohmann::ordered_json params;  // the parameters exactly as recorded (object, text or number)
    nlohmann::ordered_json detail;  // the operation's other arguments (ad space, SSP ids, ...)
};

struct UsageEventFilter {
    std::optional<std::string> event;  // exact path
    std::optional<int64_t> sinceMs;    // time stamp at or after
    int64_t limit = -1;                // -1: all
};

class UsageEventStore {
public:
    UsageEventStore() = default;
    ~UsageEventStore();
    UsageEventStore(const UsageEventStore&) = delete;
    UsageEventStore& operator=(const UsageEventStore&) = delete;

    // Opens (creating if needed) the file; ":memory:" gives a private in-memory store.
    bool Open(const std::string& path, bool readOnly = false);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    // A failed write (a full disk) drops the records, says so once, and never holds anything else up.
    // False when the store is not open.
    bool Append(const std::string& op, const std::string& path, const nlohmann::ordered_json& params,
                const nlohmann::ordered_json& detail, int64_t timeMs);
    // The same with the parameters and the detail already as compact JSON, every text in them within
    // kMaxValueBytes. Once warm it takes no memory: the waiting records keep their room after a flush.
    bool AppendText(std::string_view op, std::string_view path, std::string_view params, std::string_view detail,
                    int64_t timeMs);
    std::vector<UsageEventRow> Query(const UsageEventFilter& filter);
    // Streams the rows that pass the filter, oldest first, one at a time. False (with `error`) when the
    // store could not be read to the end.
    bool ForEach(const UsageEventFilter& filter, const std::function<void(const UsageEventRow&)>& row,
                 std::string* error = nullptr);
    int64_t Count();
    // Writes the waiting records to the pending file (or, when it refuses them, straight into the table);
    // false when that failed (they are dropped, logged once).
    bool Flush();
    static constexpr size_t kMaxWaiting = 256;
    // The pending file goes into the table once it holds this much; past kMaxPendingBytes (when moving it
    // in keeps failing) records go straight into the table.
    static constexpr uint64_t kMoveBytes = 32 * 1024;
    static constexpr uint64_t kMaxPendingBytes = 1024 * 1024;
    // Path() + "-pending".
    std::string PendingPath() const { return path_ + "-pending"; }

    // The store keeps the last kKeepDays days and at most kKeepRows rows. Prune drops the rest, in
    // batches so an append waits at most one batch, and gives the freed pages back to the disk. Answers
    // the rows dropped. Opening the store and then an append once an hour start a pruning thread.
    static constexpr int64_t kKeepDays = 30;
    static constexpr int64_t kKeepRows = 50000;
    // ... and at most kKeepBytes of record text (a page may send large records); an append that brings
    // a quarter of that since the last prune starts one early.
    static constexpr int64_t kKeepBytes = 8 * 1024 * 1024;
    // Each text in a record is cut to kMaxValueBytes; a record still over kMaxRecordBytes is dropped
    // with a log line.
    static constexpr size_t kMaxValueBytes = 1024;
    static constexpr size_t kMaxRecordBytes = 16 * 1024;
    static constexpr int64_t kPruneIntervalMs = 3600 * 1000;
    int64_t Prune(int64_t nowMs);
    // Waits for a pruning thread at work to end (it writes the waiting records when it is done).
    void JoinPrune();
    // When the disk is full: drops the older half of the rows and shrinks the files, so the player's
    // saves get the space first. True when anything was freed.
    bool MakeRoom();

    // The device id kept in the store; made (32 lower-case hex digits) on first call.
    std::string DeviceId();

private:
    struct Waiting {
        int64_t timeMs = 0;
        std::string op, path, params, detail;
    };
    bool FlushLocked();
    // Moves the waiting records to flushing_ (its first n, the answer) and gives the appends the slots
    // of the batch before. Under mutex_.
    size_t TakeWaiting();
    // Moves the pending file's records (and the directCount records at `direct`, which could not go there)
    // into the table in one transaction, then empties the pending file.
    bool MoveLocked(const Waiting* direct, size_t directCount, int64_t directFirstId);
    // Flushes, then moves the pending file in: what a read or a prune needs.
    void SettleLocked();

    // An older file numbered its records with AUTOINCREMENT: its table is rebuilt once with a plain key.
    void DropAutoIncrement();
    bool Exec(const char* sql);
    int64_t DeleteBatches(const char* sql, int64_t bound);
    void Shrink();
    void StartBackgroundPrune(int64_t nowMs);
    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    eng::SqliteSideLog* pendingFile_ = nullptr;  // made by Open, deleted by Close
    eng::SideLogWriter batch_;                   // a flush's entry, its room kept
    int64_t nextId_ = 1;                         // the next record's row id
    int64_t lastPendingId_ = 0;                  // the highest id the pending file held when last read
    int64_t movedThrough_ = 0;                   // the highest id the table took from the pending file
    bool moveFailing_ = false;                   // said once
    bool pendingFailing_ = false;                // said once
    std::string path_;
    bool readOnly_ = false;
    bool appendFailing_ = false;
    std::atomic<int64_t> lastPruneMs_{0};
    std::atomic<int64_t> bytesSincePrune_{0};
    std::atomic<bool> accepting_{false};
    std::mutex waitingMutex_;  // only around waiting_: an append never waits for the file
    // The first waitingCount_ slots wait; the rest are kept, with their texts' room, for the next appends.
    std::vector<Waiting> waiting_;
    size_t waitingCount_ = 0;
    std::vector<Waiting> flushing_;  // the batch a flush writes (under mutex_)
    std::thread pruner_;
    std::atomic<bool> pruning_{false};
};
