// The usage-event store of the browser build: the same class and rules as the desktop's, with the rows kept
// in memory and in a JSON-lines file beside the path it is given ("<path>.jsonl", one row a line, appended as
// they come; the device id in "<path>.device"), in the browser storage of the data folder. The file goes to
// IndexedDB with the next save of the game. A line that cannot be read is dropped with one log line, and
// the file as it was is kept aside once. Bounded as on the desktop; pruning rewrites the file in place
// (to a temporary name, renamed).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/services/UsageEventStore.h"

// The store's handle in this build: the rows and the files behind them.
struct sqlite3 {
    std::string rowsFile;
    std::string deviceFile;
    std::deque<UsageEventRow> rows;
    int64_t nextId = 1;
};
// Appending is open while this is set (the desktop's prepared insert).
struct sqlite3_stmt {};

namespace {

constexpr const char* kTag = "UsageStore";
sqlite3_stmt g_append;

nlohmann::ordered_json RowJson(const UsageEventRow& r) {
    return {{"id", r.id}, {"t", r.timeMs}, {"op", r.op}, {"path", r.path}, {"params", r.params}, {"detail", r.detail}};
}

bool ReadRow(const std::string& line, UsageEventRow& r) {
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto id = j.find("id"), t = j.find("t"), op = j.find("op"), path = j.find("path");
    if (id == j.end() || !id->is_number_integer() || t == j.end() || !t->is_number_integer() || op == j.end() ||
        !op->is_string() || path == j.end() || !path->is_string())
        return false;
    r.id = id->get<int64_t>();
    r.timeMs = t->get<int64_t>();
    r.op = op->get<std::string>();
    r.path = path->get<std::string>();
    r.params = j.value("params", nlohmann::ordered_json());
    r.detail = j.value("detail", nlohmann::ordered_json());
    return r.id > 0;
}

bool Passes(const UsageEventRow& r, const UsageEventFilter& f) {
    if (f.event && r.path != *f.event) return false;
    if (f.sinceMs && r.timeMs < *f.sinceMs) return false;
    return true;
}

std::string NewHexId() {
    unsigned char bytes[16] = {};
    if (getentropy(bytes, sizeof bytes) != 0) {
        const int64_t now = eng::WallClock::NowMs();
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * (i % 8))) ^ uint8_t(i * 37);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// Writes every row again (after pruning); false when the file could not be replaced.
bool Rewrite(const sqlite3& db) {
    const std::string tmp = db.rowsFile + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const UsageEventRow& r : db.rows)
            out << RowJson(r).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, db.rowsFile, ec);
    return !ec;
}

}  // namespace

UsageEventStore::~UsageEventStore() { Close(); }

bool UsageEventStore::Open(const std::string& path, bool readOnly) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Close();
    path_ = path;
    readOnly_ = readOnly;
    auto db = std::make_unique<sqlite3>();
    if (path != ":memory:") {
        db->rowsFile = path + ".jsonl";
        db->deviceFile = path + ".device";
        std::ifstream in(db->rowsFile, std::ios::binary);
        std::string line;
        size_t bad = 0;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            UsageEventRow r;
            if (!ReadRow(line, r)) {
                ++bad;
                continue;
            }
            db->nextId = std::max(db->nextId, r.id + 1);
            db->rows.push_back(std::move(r));
        }
        if (bad > 0) {
            const std::string aside = db->rowsFile + ".damaged-" + std::to_string(eng::WallClock::NowMs());
            std::error_code ec;
            std::filesystem::copy_file(db->rowsFile, aside, ec);
            eng::Log::Error(kTag, std::to_string(bad) + " usage records could not be read and were dropped" +
                                      (ec ? "" : "; the file as it was is kept as " + aside));
            if (!readOnly && !Rewrite(*db)) eng::Log::Error(kTag, "cannot rewrite " + db->rowsFile);
        }
    }
    db_ = db.release();
    if (!readOnly_) insert_ = &g_append;
    lastPruneMs_ = 0;
    return true;
}

void UsageEventStore::Close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    delete db_;
    db_ = nullptr;
    insert_ = nullptr;
}

bool UsageEventStore::Append(const std::string& op, const std::string& path, const nlohmann::ordered_json& params,
                             const nlohmann::ordered_json& detail, int64_t timeMs) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (insert_ == nullptr || db_ == nullptr) return false;
    UsageEventRow r;
    r.id = db_->nextId++;
    r.timeMs = timeMs;
    r.op = op;
    r.path = path;
    r.params = params;
    r.detail = detail;
    if (!db_->rowsFile.empty()) {
        std::ofstream out(db_->rowsFile, std::ios::binary | std::ios::app);
        out << RowJson(r).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!out) {
            if (!appendFailing_) eng::Log::Error(kTag, "cannot store usage records (dropped until it works again)");
            appendFailing_ = true;
            return false;
        }
    }
    appendFailing_ = false;
    db_->rows.push_back(std::move(r));
    if (timeMs - lastPruneMs_ >= kPruneIntervalMs) Prune(timeMs);
    return true;
}

bool UsageEventStore::AppendText(std::string_view op, std::string_view path, std::string_view params,
                                 std::string_view detail, int64_t timeMs) {
    // This store keeps its rows as values: the texts are read back into them.
    auto value = [](std::string_view text) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
        return j.is_discarded() ? nlohmann::ordered_json(std::string(text)) : j;
    };
    return Append(std::string(op), std::string(path), value(params), value(detail), timeMs);
}

std::vector<UsageEventRow> UsageEventStore::Query(const UsageEventFilter& filter) {
    std::vector<UsageEventRow> rows;
    ForEach(filter, [&](const UsageEventRow& r) { rows.push_back(r); });
    return rows;
}

bool UsageEventStore::ForEach(const UsageEventFilter& filter, const std::function<void(const UsageEventRow&)>& row,
                              std::string* error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) {
        if (error) *error = "the usage store is not open";
        return false;
    }
    int64_t left = filter.limit;
    for (const UsageEventRow& r : db_->rows) {
        if (left == 0) break;
        if (!Passes(r, filter)) continue;
        row(r);
        if (left > 0) --left;
    }
    return true;
}

int64_t UsageEventStore::Count() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return db_ != nullptr ? int64_t(db_->rows.size()) : 0;
}

// Every append is in the file already (memory until the next save copies the data folder to IndexedDB).
bool UsageEventStore::Flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return db_ != nullptr && !appendFailing_;
}

int64_t UsageEventStore::Prune(int64_t nowMs) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    lastPruneMs_ = nowMs;
    if (db_ == nullptr || readOnly_) return 0;
    const int64_t oldest = nowMs - kKeepDays * 24 * 3600 * 1000;
    size_t before = db_->rows.size();
    while (!db_->rows.empty() && (db_->rows.front().timeMs < oldest || int64_t(db_->rows.size()) > kKeepRows))
        db_->rows.pop_front();
    const int64_t dropped = int64_t(before - db_->rows.size());
    if (dropped > 0 && !db_->rowsFile.empty() && !Rewrite(*db_)) eng::Log::Error(kTag, "cannot rewrite " + db_->rowsFile);
    return dropped;
}

bool UsageEventStore::MakeRoom() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr || readOnly_ || db_->rows.empty()) return false;
    const size_t half = (db_->rows.size() + 1) / 2;
    db_->rows.erase(db_->rows.begin(), db_->rows.begin() + std::ptrdiff_t(half));
    return db_->rowsFile.empty() || Rewrite(*db_);
}

std::string UsageEventStore::DeviceId() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_ == nullptr) return {};
    std::string id;
    if (!db_->deviceFile.empty()) {
        std::ifstream in(db_->deviceFile, std::ios::binary);
        std::getline(in, id);
    }
    const bool valid = id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (valid || readOnly_) return valid ? id : std::string();
    id = NewHexId();
    if (!db_->deviceFile.empty()) {
        std::ofstream out(db_->deviceFile, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        if (!out) eng::Log::Error(kTag, "cannot keep the device id");
    }
    return id;
}
