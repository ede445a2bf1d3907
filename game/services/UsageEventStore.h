#pragma once
// The desktop home of usage records: a SQLite file "<data folder>/events.sqlite3" (WAL) with one row per
// call that reached the in-house usage sink, holding its operation, path, parameters as recorded (JSON) and a
// wall-clock time stamp. It also keeps the device id made on the first run. Every statement is prepared with
// bound parameters. A store that cannot be opened logs once and drops records; it never stops the game.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

    bool Append(const std::string& op, const std::string& path, const nlohmann::ordered_json& params,
                const nlohmann::ordered_json& detail, int64_t timeMs);
    std::vector<UsageEventRow> Query(const UsageEventFilter& filter);
    int64_t Count();

    // The device id kept in the store; made (32 lower-case hex digits) on first call.
    std::string DeviceId();

private:
    bool Exec(const char* sql);
    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
};
