#include "engine/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <limits>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/TimeText.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePages.h"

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

// Runs one statement; answers its result code (logged when it failed).
// Flushes pass quiet = true: a failing flush is logged once, by reason, not at every try.
int Exec(sqlite3* db, const char* sql, bool quiet = false) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK && !quiet) Log::Error(kTag, std::string("sqlite: ") + sql + ": " + (err ? err : SqliteError(db)));
    sqlite3_free(err);
    return rc;
}

// A damaged file, as opposed to one that cannot be reached or written.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// The smallest file that can hold a database: its header.
constexpr std::uintmax_t kHeaderBytes = 100;

// A URI for a path, for the read-only opens ("file:" URIs treat '?', '#' and '%' as syntax).
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

std::string TimeStampSuffix() { return LocalTimeText(WallClock::NowMs(), "%Y%m%d-%H%M%S"); }

// A flush in the pending file: its number, whether it deleted everything first, and its changes, each a
// kind (a PrefType, or kDeleted), the key and the value.
constexpr uint8_t kDeleted = 3;
constexpr size_t kMaxKeyBytes = 64 * 1024;

void PutChanges(SideLogWriter& w, int64_t number, bool deleteAll,
                const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes) {
    w.U64(static_cast<uint64_t>(number));
    w.U8(deleteAll ? 1 : 0);
    w.U32(static_cast<uint32_t>(changes.size()));
    for (const auto& [key, value] : changes) {
        w.U8(value ? static_cast<uint8_t>(TypeOf(*value)) : kDeleted);
        w.Text(key);
        if (!value) continue;
        if (auto* i = std::get_if<int32_t>(&*value)) {
            w.U32(static_cast<uint32_t>(*i));
        } else if (auto* f = std::get_if<float>(&*value)) {
            w.U32(std::bit_cast<uint32_t>(*f));
        } else {
            w.Text(std::get<std::string>(*value));
        }
    }
}

struct PendingFlush {
    int64_t number = 0;
    bool deleteAll = false;
    std::vector<std::pair<std::string, std::optional<PrefValue>>> changes;
};

// False when the entry does not read whole, or holds a number out of range.
bool ReadChanges(std::string_view entry, PendingFlush* out) {
    SideLogReader r(entry);
    uint64_t number = 0;
    uint8_t deleteAll = 0;
    uint32_t count = 0;
    if (!r.U64(&number) || number == 0 || number > (uint64_t(1) << 62) || !r.U8(&deleteAll) || deleteAll > 1 ||
        !r.U32(&count) || count > entry.size())
        return false;
    out->number = static_cast<int64_t>(number);
    out->deleteAll = deleteAll == 1;
    out->changes.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        std::string_view key;
        if (!r.U8(&kind) || kind > kDeleted || !r.Text(&key, kMaxKeyBytes)) return false;
        std::optional<PrefValue> value;
        uint32_t bits = 0;
        std::string_view text;
        switch (static_cast<PrefType>(kind)) {
            case PrefType::Int:
                if (!r.U32(&bits)) return false;
                value = static_cast<int32_t>(bits);
                break;
            case PrefType::Float:
                if (!r.U32(&bits)) return false;
                value = std::bit_cast<float>(bits);
                break;
            case PrefType::String:
                if (!r.Text(&text, SqliteSideLog::kMaxEntryBytes)) return false;
                value = std::string(text);
                break;
            default: break;  // deleted
        }
        out->changes.emplace_back(std::string(key), std::move(value));
    }
    return r.AtEnd();
}

template <typename Map>
void Merge(Map& into, bool* intoDeleteAll, const Map& changes, bool deleteAll) {
    if (deleteAll) {
        into.clear();
        *intoDeleteAll = true;
    }
    for (const auto& [key, value] : changes) into.insert_or_assign(key, value);
}
}  // namespace

std::string SqlitePrefStore::DefaultPath() { return DataDir() + "/prefs.sqlite3"; }

SqlitePrefStore::SqlitePrefStore(std::string path, Access access) : path_(std::move(path)), access_(access) {
    std::error_code ec;
    if (access_ == Access::ReadOnly) {
        if (std::filesystem::exists(path_, ec) && !OpenForReading()) {
            values_.clear();
            readFailed_ = true;
            Log::Error(kTag, "cannot read " + path_ + ": showing no preferences");
        }
        return;
    }
    // A file too short to hold even the header reads as an empty database: say so and keep it, rather
    // than quietly start a new game over it.
    if (std::filesystem::is_regular_file(path_, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path_, ec);
        if (!ec && size < kHeaderBytes) MoveAside(("is only " + std::to_string(size) + " bytes long").c_str());
    }
    // After a crash the recent flushes live in the write-ahead log next to the file; if it is gone
    // while its index stays, those flushes are lost. Say so and keep a copy of what the file holds.
    if (std::filesystem::exists(path_ + "-shm", ec) && !std::filesystem::exists(path_ + "-wal", ec) &&
        std::filesystem::exists(path_, ec)) {
        const std::string copy = path_ + ".nowal-" + TimeStampSuffix();
        std::filesystem::copy_file(path_, copy, std::filesystem::copy_options::skip_existing, ec);
        Log::Error(kTag, "the write-ahead log of " + path_ +
                             " is missing after an unclean stop: the last saves before it are lost; " +
                             (ec ? "no copy made (" + ec.message() + ")" : "a copy of the file is kept at " + copy));
    }

    // The flushes still in the pending file go into the SQLite file now, so it holds the whole game again.
    auto foldPending = [this] {
        if (!unfolded_.empty() || unfoldedDeleteAll_ || pendingFile_.Size() > 0) WriteThrough(true);
    };
    OpenResult r = OpenForWriting();
    if (r == OpenResult::Ok) {
        foldPending();
        return;
    }
    if (r == OpenResult::Refused) {
        // The saves still in the pending file carry on too (it goes aside with the file).
        ReadFileNumber();
        ReplayPending(true);
        unfolded_.clear();
        unfoldedDeleteAll_ = false;
        if (StartOverWith(std::move(values_))) return;
    }
    Close();
    values_.clear();
    if (r == OpenResult::Damaged) {
        MoveAside("is damaged");
        if (movedAside_) {
            r = OpenForWriting();
            if (r == OpenResult::Ok) {
                foldPending();
                return;
            }
            Close();
            values_.clear();
        }
    }
    // The file cannot be written. Whatever it holds is still the player's game: read it.
    if (std::filesystem::exists(path_, ec) && OpenForReading()) {
        if (unwritable_.empty()) unwritable_ = "the file cannot be written";
        Log::Error(kTag, path_ + " can be read but not written (" + unwritable_ +
                             "): the saved game is loaded, and nothing new can be saved");
        return;
    }
    values_.clear();
    if (unwritable_.empty()) unwritable_ = "no file can be used at " + path_;
    Log::Error(kTag, "cannot use " + path_ + ": preferences are kept in memory only for this run");
}

SqlitePrefStore::~SqlitePrefStore() {
    if (Flush() && db_ && (!unfolded_.empty() || unfoldedDeleteAll_)) WriteThrough(true);
    Close();
}

SqlitePrefStore::OpenResult SqlitePrefStore::OpenForWriting() {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        unwritable_ = SqliteError(db_);
        Log::Error(kTag, "cannot open " + path_ + ": " + unwritable_);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        unwritable_ = "the file is read-only";
        return OpenResult::Unwritable;
    }
    UseSmallPages(db_, kTag, path_.c_str());
    // WAL: a flush is one append to the log; a crash mid-flush leaves the last committed state.
    // synchronous=NORMAL: a commit is in the log (the system's file cache) when it returns, so it
    // survives the app being killed, which is what the flushes every few seconds are for; only a power cut
    // can take the last of them. Sync() (pause, focus loss, quit) checkpoints with full syncs, so what
    // was stored by then survives a power cut too. A synced commit per second costs a disk flush each
    // (an hour of headless play spent 12 of its 15 s waiting on them on a loaded machine).
    // Pages are small (SqlitePages.h): a flush of a changed coin count appends one of them to the log, the
    // value's, which carries the flush number too. The log is checkpointed into the file every 1000 pages and
    // cut back to 1 MiB afterwards.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA journal_size_limit=1048576",
                            "CREATE TABLE IF NOT EXISTS prefs ("
                            " key TEXT PRIMARY KEY NOT NULL,"
                            " type INTEGER NOT NULL,"
                            " value NOT NULL,"
                            " flush INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID",
                            // The file's own id, and the number of a flush that only deleted (see CheckFlushMark).
                            "CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY NOT NULL, v NOT NULL) WITHOUT ROWID"}) {
        rc = Exec(db_, sql);
        if (rc != SQLITE_OK) {
            unwritable_ = SqliteError(db_);
            return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
        }
    }
    const OpenResult loaded = LoadAll();
    const OpenResult r = loaded == OpenResult::Ok ? ProbeWrite() : loaded;
    if (r != OpenResult::Ok) return r;
    // Files from before the flush column get it once (a change of the schema only).
    {
        Statement column(db_, "SELECT 1 FROM pragma_table_info('prefs') WHERE name = 'flush'");
        const bool has = column.ok() && sqlite3_step(column.get()) == SQLITE_ROW;
        if (column.ok() && !has) {
            rc = Exec(db_, "ALTER TABLE prefs ADD COLUMN flush INTEGER NOT NULL DEFAULT 0");
            if (rc != SQLITE_OK) {
                unwritable_ = SqliteError(db_);
                return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
            }
        }
    }
    CheckFlushMark();
    std::string why;
    if (!pendingFile_.Open("prefs " + fileId_, &why)) {
        Log::Warn(kTag, "cannot open " + PendingPath() + " (" + why + "): every save goes straight into " + path_);
    }
    return r;
}

std::string SqlitePrefStore::FlushMarkPath() const { return path_ + "-flushed"; }

void SqlitePrefStore::ReadFileNumber() {
    fileId_.clear();
    flushes_ = 0;
    {
        Statement meta(db_, "SELECT k, v FROM meta");
        while (meta.ok() && sqlite3_step(meta.get()) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(meta.get(), 0);
            const std::string key = k ? reinterpret_cast<const char*>(k) : "";
            if (key == "id") fileId_ = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1));
            if (key == "flushes") flushes_ = sqlite3_column_int64(meta.get(), 1);
        }
        // A flush numbers the rows it writes, so its number costs no page of its own: the file's last
        // flush is the newest number on a row, or in meta when that flush only deleted.
        Statement rows(db_, "SELECT max(flush) FROM prefs");
        if (rows.ok() && sqlite3_step(rows.get()) == SQLITE_ROW) flushes_ = std::max<int64_t>(flushes_, sqlite3_column_int64(rows.get(), 0));
    }
    if (flushes_ < 0 || flushes_ > (int64_t(1) << 62)) {
        Log::Warn(kTag, path_ + " holds a flush number out of range (" + std::to_string(flushes_) + "): counted from 0");
        flushes_ = 0;
    }
}

void SqlitePrefStore::ReplayPending(bool readOnly) {
    SqliteSideLog::Contents pending = SqliteSideLog::Read(PendingPath());
    if (pending.state == SqliteSideLog::State::Clean && pending.header.empty()) return;
    // The entries read are the ones before any damage: those are applied.
    std::string damage;
    if (!pending.header.empty() && pending.header != "prefs " + fileId_) {
        damage = "it belongs to another preference file";
        pending.entries.clear();
    }
    int64_t last = flushes_;
    size_t applied = 0;
    PendingFlush flush;
    for (size_t i = 0; i < pending.entries.size() && damage.empty(); ++i) {
        if (!ReadChanges(pending.entries[i], &flush)) {
            damage = "save " + std::to_string(i + 1) + " in it does not read";
        } else if (flush.number <= flushes_) {
            continue;  // in the SQLite file already: moved in, then stopped before the pending file was emptied
        } else if (flush.number <= last) {
            damage = "its saves are out of order";
        } else {
            if (flush.deleteAll) {
                values_.clear();
                unfolded_.clear();
                unfoldedDeleteAll_ = true;
            }
            for (auto& [key, value] : flush.changes) {
                if (value) values_.insert_or_assign(key, *value);
                else values_.erase(key);
                unfolded_.insert_or_assign(std::move(key), std::move(value));
            }
            last = flush.number;
            ++applied;
        }
    }
    flushes_ = last;
    if (damage.empty() && pending.state == SqliteSideLog::State::Damaged) damage = pending.why;
    // A save is marked only once its entry was written whole, so a cut-short entry the mark counts is
    // damage to keep, not a write the game was stopped in.
    if (damage.empty() && pending.state == SqliteSideLog::State::TornTail && MarkedFlush() > last)
        damage = pending.why + ", though save " + std::to_string(MarkedFlush()) + " had been written whole";
    if (damage.empty() && pending.state == SqliteSideLog::State::TornTail) {
        // The next flush goes after the last whole one, not after the torn bytes.
        if (!readOnly && ::truncate(PendingPath().c_str(), off_t(pending.goodBytes)) != 0) damage = "its torn end cannot be cut off";
        Log::Warn(kTag, "the last save in " + PendingPath() + " was cut short (" + pending.why +
                            ": the game stopped while writing it) and is dropped; " + std::to_string(applied) +
                            " saves read from it");
    }
    if (damage.empty()) return;
    std::string where = "left where it is";
    if (!readOnly) {
        std::string why;
        const std::optional<std::string> aside = pendingFile_.IsOpen() ? pendingFile_.MoveAside(&why) : [&] {
            SqliteSideLog file(PendingPath());
            return file.MoveAside(&why);
        }();
        where = aside ? "moved to " + *aside : "cannot be moved aside (" + why + ")";
    }
    Log::Error(kTag, PendingPath() + " is damaged (" + damage + "): " + where + "; the " + std::to_string(applied) +
                         " saves before the damage are kept");
}

void SqlitePrefStore::CheckFlushMark() {
    ReadFileNumber();
    if (fileId_.empty()) {
        std::random_device rd;
        char id[17];
        std::snprintf(id, sizeof id, "%08x%08x", rd(), rd());
        fileId_ = id;
        Statement put(db_, "INSERT OR REPLACE INTO meta (k, v) VALUES ('id', ?1)");
        if (put.ok()) {
            sqlite3_bind_text(put.get(), 1, fileId_.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(put.get());
        }
    }
    ReplayPending(false);
    // Each flush leaves its number beside the file. A file that opens with an older number lost the
    // flushes after it (a write-ahead log that was damaged or cut short is dropped by SQLite without a
    // word), and the player's last saves with them: say so.
    const int64_t marked = MarkedFlush();
    if (marked > flushes_) {
        const int64_t lost = marked - flushes_;
        Log::Error(kTag, path_ + " opened as of its save " + std::to_string(flushes_) + " but save " +
                             std::to_string(marked) + " had been written: " +
                             (lost == 1 ? std::string("the save after it was") : "the " + std::to_string(lost) + " saves after it were") +
                              " lost (its write-ahead log or pending file was damaged or missing)");
        flushes_ = marked;
    }
}

int64_t SqlitePrefStore::MarkedFlush() const {
    std::ifstream in(FlushMarkPath());
    std::string id;
    int64_t marked = 0;
    return in >> id >> marked && id == fileId_ && marked > 0 ? marked : 0;
}

void SqlitePrefStore::WriteFlushMark() {
    // Rewritten in place at a fixed width: a truncated and rewritten file would take a fresh page of the
    // disk at every flush, where this keeps writing the same one.
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %020lld\n", fileId_.c_str(), static_cast<long long>(flushes_));
    if (n <= 0 || n >= int(sizeof line)) return;
    const int fd = ::open(FlushMarkPath().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::pwrite(fd, line, size_t(n), 0) != n) Log::Warn(kTag, "cannot write " + FlushMarkPath());
    ::close(fd);
}

SqlitePrefStore::OpenResult SqlitePrefStore::ProbeWrite() {
    // Some damage only shows when something is written (a header that asks for a newer writer makes the
    // file read-only once it is read): write a row and take it back, so a store that opens can save.
    int rc = Exec(db_, "SAVEPOINT probe", true);
    if (rc == SQLITE_OK) {
        rc = Exec(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('', 0, 0)", true);
        Exec(db_, "ROLLBACK TO probe", true);
        Exec(db_, "RELEASE probe", true);
    }
    // Another writer holding the file for now says nothing about the file: the flushes will retry.
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return OpenResult::Ok;
    unwritable_ = sqlite3_errstr(rc);  // the connection's message is gone with the rollback
    if (IsDamage(rc)) return OpenResult::Damaged;
    // The folder or the file refusing writes is the player's setting; refused writes to a file that
    // may be written are the file's own fault.
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    const bool mayWrite = access(path_.c_str(), W_OK) == 0 && access(parent.empty() ? "." : parent.c_str(), W_OK) == 0;
    return mayWrite && (rc & 0xff) == SQLITE_READONLY ? OpenResult::Refused : OpenResult::Unwritable;
}

bool SqlitePrefStore::StartOverWith(std::map<std::string, PrefValue, std::less<>> recovered) {
    Close();
    MoveAside(("refuses writes although it may be written (" + unwritable_ + ")").c_str());
    if (!movedAside_) return false;
    values_.clear();
    const bool fresh = OpenForWriting() == OpenResult::Ok;
    values_ = std::move(recovered);
    if (!fresh) {
        // The file is aside already: what was read stays in memory, and every flush says it cannot save.
        Close();
        Log::Error(kTag, "cannot start a fresh " + path_ + " (" + unwritable_ + "): preferences are kept in memory only");
        return true;
    }
    unwritable_.clear();
    deleteAllPending_ = true;
    pending_.clear();
    for (const auto& [k, v] : values_) pending_.emplace(k, v);
    const bool saved = Flush();
    Log::Warn(kTag, "the " + std::to_string(values_.size()) + " values read from " + *movedAside_ + " carry on in " +
                        path_ + (saved ? "" : " (not saved yet)"));
    return true;
}

bool SqlitePrefStore::OpenForReading() {
    // Read-only first, which still sees a write-ahead log left by a crash; on a read-only folder
    // where that cannot work, the file alone as it stands.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        Close();
        values_.clear();
        const std::string uri = FileUri(path_, query);
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            LoadAll() == OpenResult::Ok) {
            // What was saved since the file last took the pending file's flushes, read and left as it is.
            ReadFileNumber();
            ReplayPending(true);
            Close();
            return true;
        }
    }
    Close();
    values_.clear();
    return false;
}

SqlitePrefStore::OpenResult SqlitePrefStore::LoadAll() {
    {
        Statement check(db_, "PRAGMA quick_check");
        const int rc = check.ok() ? sqlite3_step(check.get()) : sqlite3_errcode(db_);
        if (rc != SQLITE_ROW) {
            Log::Error(kTag, "cannot check " + path_ + ": " + SqliteError(db_));
            return IsDamage(rc) || IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unwritable;
        }
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
            Log::Error(kTag, path_ + " is damaged: " + (verdict ? reinterpret_cast<const char*>(verdict) : "?"));
            return OpenResult::Damaged;
        }
    }
    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select.ok()) {
        const int rc = sqlite3_errcode(db_);
        Log::Error(kTag, "cannot read " + path_ + ": " + SqliteError(db_));
        // A readable database without our table is not a preference file.
        return IsDamage(rc) || rc == SQLITE_ERROR ? OpenResult::Damaged : OpenResult::Unwritable;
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
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
    }
    return OpenResult::Ok;
}

void SqlitePrefStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefStore::MoveAside(const char* why) {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string target = path_ + ".corrupt-" + TimeStampSuffix();
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = path_ + ".corrupt-" + TimeStampSuffix() + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::Error(kTag, path_ + " " + why + " and cannot be moved aside: " + ec.message());
        return;
    }
    // The log files belong to the damaged database; they go with it.
    for (const char* side : {"-wal", "-shm", "-flushed", "-pending"}) {
        if (std::filesystem::exists(path_ + side, ec)) std::filesystem::rename(path_ + side, target + side, ec);
    }
    movedAside_ = target;
    Log::Error(kTag, "preference file " + path_ + " " + why + ": moved to " + target + ", starting a fresh file");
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

// The game writes its whole state at every save; only a key whose value or type changed goes to the
// file, so an unchanged save costs no write at all.
template <typename V, typename In>
void SqlitePrefStore::SetValue(std::string_view key, const In& value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const V* old = std::get_if<V>(&it->second); old && *old == value) return;
        it->second = V(value);
    } else {
        values_.emplace(std::string(key), V(value));
    }
    pending_.insert_or_assign(std::string(key), PrefValue(V(value)));
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) { SetValue<int32_t>(key, value); }
void SqlitePrefStore::SetFloat(std::string_view key, float value) {
    if (StorableFloat(key, value)) SetValue<float>(key, value);
}
void SqlitePrefStore::SetString(std::string_view key, std::string_view value) { SetValue<std::string>(key, value); }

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

void SqlitePrefStore::AbandonPendingWrites() {
    pending_.clear();
    deleteAllPending_ = false;
    values_.clear();
    if (db_ && LoadAll() != OpenResult::Ok) Log::Error(kTag, "cannot read " + path_ + " again");
    // The flushes in the pending file are saved as much as the file's.
    if (unfoldedDeleteAll_) values_.clear();
    for (const auto& [key, value] : unfolded_) {
        if (value) values_.insert_or_assign(key, *value);
        else values_.erase(key);
    }
}

bool SqlitePrefStore::BackupTo(const std::string& target, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!db_) return fail(unwritable_.empty() ? "no preference file is open" : unwritable_);
    if ((!unfolded_.empty() || unfoldedDeleteAll_) && !WriteThrough(true))
        return fail("the last saves cannot be moved into " + path_ + " (" + lastFailure_ + ")");
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return fail(target + " exists already");
    // VACUUM INTO writes a consistent, self-contained copy of the database (the write-ahead log folded in).
    Statement copy(db_, "VACUUM INTO ?1");
    if (!copy.ok()) return fail(SqliteError(db_));
    sqlite3_bind_text(copy.get(), 1, target.data(), static_cast<int>(target.size()), SQLITE_STATIC);
    if (sqlite3_step(copy.get()) != SQLITE_DONE) return fail(SqliteError(db_));
    return true;
}

bool SqlitePrefStore::Flush() {
    if (access_ == Access::ReadOnly) return true;  // never writes; the changes stay in memory
    if (!db_) {
        // A store that cannot save says so at every flush, with or without changes, so the game knows.
        FailWrites(unwritable_);
        return false;
    }
    if (!HasPendingWrites()) return true;
    if (AppendPending()) {
        // Saved either way: a pending file that cannot be moved in yet keeps its flushes.
        if (pendingFile_.Size() >= kFoldBytes) WriteThrough(true);
        return true;
    }
    return WriteThrough(false);
}

bool SqlitePrefStore::Sync() {
    if (!Flush()) return false;
    if (!db_ || access_ == Access::ReadOnly) return true;
    if (!unfolded_.empty() || unfoldedDeleteAll_) WriteThrough(true);
    // A checkpoint syncs the log, copies it into the file and syncs the file.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) Log::Warn(kTag, std::string("cannot sync ") + path_ + ": " + sqlite3_errstr(rc));
    return true;
}

bool SqlitePrefStore::AppendPending() {
    if (!pendingFile_.IsOpen() || pendingFile_.Size() >= kMaxPendingBytes) return false;
    SideLogWriter entry;
    PutChanges(entry, flushes_ + 1, deleteAllPending_, pending_);
    std::string why;
    if (!pendingFile_.Append(entry.Bytes(), &why)) {
        if (!pendingFailing_) {
            Log::Warn(kTag, "cannot write to " + PendingPath() + " (" + why + "): saving straight into " + path_);
        }
        pendingFailing_ = true;
        return false;
    }
    pendingFailing_ = false;
    Merge(unfolded_, &unfoldedDeleteAll_, pending_, deleteAllPending_);
    pending_.clear();
    deleteAllPending_ = false;
    ++flushes_;
    WriteFlushMark();
    if (!writeError_.empty()) {
        Log::Info(kTag, "writes to " + path_ + " work again");
        writeError_.clear();
    }
    return true;
}

bool SqlitePrefStore::WriteThrough(bool folding) {
    int rc = SQLITE_OK;
    if (WriteOnce(&rc)) return true;
    if (IsDamage(rc)) {
        // The file went bad under us. Everything it should hold is in memory: a fresh file gets all of it.
        Close();
        MoveAside("was found damaged by a write");
        if (movedAside_ && OpenForWriting() == OpenResult::Ok) {
            deleteAllPending_ = true;
            pending_.clear();
            for (const auto& [k, v] : values_) pending_.emplace(k, v);
            unfolded_.clear();
            unfoldedDeleteAll_ = false;
            if (WriteOnce(&rc)) return true;
        } else {
            Close();
        }
    }
    if ((rc & 0xff) == SQLITE_FULL && makeRoom_ && makeRoom_() && db_ && WriteOnce(&rc)) return true;
    if (folding && db_) {
        // The flushes stay in the pending file, which the next try moves in.
        if (!foldFailing_) {
            Log::Warn(kTag, "cannot move the last saves from " + PendingPath() + " into " + path_ + " (" + lastFailure_ +
                                "): they stay there");
        }
        foldFailing_ = true;
        return false;
    }
    FailWrites(db_ ? lastFailure_ : unwritable_);
    return false;
}

bool SqlitePrefStore::WriteOnce(int* rc) {
    // The pending file's flushes, then the pending one over them, as one flush.
    const bool newFlush = HasPendingWrites();
    const bool deleteAll = deleteAllPending_ || unfoldedDeleteAll_;
    Changes merged;
    const Changes* changes = &pending_;
    if (!deleteAllPending_ && !unfolded_.empty()) {
        merged = unfolded_;
        for (const auto& [key, value] : pending_) merged.insert_or_assign(key, value);
        changes = &merged;
    }
    if (!WriteChanges(deleteAll, *changes, newFlush ? flushes_ + 1 : flushes_, rc)) {
        // The statements' clean-up may have reset the connection's message: the code says it.
        lastFailure_ = sqlite3_errstr(*rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    deleteAllPending_ = false;
    unfolded_.clear();
    unfoldedDeleteAll_ = false;
    foldFailing_ = false;
    if (newFlush) {
        ++flushes_;
        WriteFlushMark();
    }
    // Every flush it held is in the file now, and numbered there: even left behind, none would be applied again.
    std::string why;
    if (!pendingFile_.Clear(&why)) Log::Warn(kTag, "cannot empty " + PendingPath() + ": " + why);
    if (!writeError_.empty()) {
        Log::Info(kTag, "writes to " + path_ + " work again");
        writeError_.clear();
    }
    return true;
}

void SqlitePrefStore::FailWrites(std::string why) {
    if (why.empty()) why = "unknown error";
    if (why == writeError_) return;  // said already
    writeError_ = std::move(why);
    Log::Error(kTag, "cannot save to " + path_ + ": " + writeError_ +
                         (HasPendingWrites() ? "; the changes are kept for the next try" : ""));
}

bool SqlitePrefStore::WriteChanges(bool deleteAll, const Changes& changes, int64_t number, int* rc) {
    if ((*rc = Exec(db_, "BEGIN IMMEDIATE", true)) != SQLITE_OK) return false;
    if (deleteAll && (*rc = Exec(db_, "DELETE FROM prefs", true)) != SQLITE_OK) return false;
    Statement upsert(db_,
                     "INSERT INTO prefs (key, type, value, flush) VALUES (?1, ?2, ?3, ?4)"
                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, flush = excluded.flush");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.ok() || !remove.ok()) {
        *rc = sqlite3_errcode(db_);
        return false;
    }
    bool numbered = false;  // a written row carries this flush's number
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* s = value ? upsert.get() : remove.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(s, 2, static_cast<int>(TypeOf(*value)));
            sqlite3_bind_int64(s, 4, number);
            numbered = true;
            if (auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if ((*rc = sqlite3_step(s)) != SQLITE_DONE) {
            *rc = sqlite3_errcode(db_);
            return false;
        }
    }
    if (!numbered) {
        Statement mark(db_, "INSERT OR REPLACE INTO meta (k, v) VALUES ('flushes', ?1)");
        if (!mark.ok()) {
            *rc = sqlite3_errcode(db_);
            return false;
        }
        sqlite3_bind_int64(mark.get(), 1, number);
        if ((*rc = sqlite3_step(mark.get())) != SQLITE_DONE) {
            *rc = sqlite3_errcode(db_);
            return false;
        }
    }
    return (*rc = Exec(db_, "COMMIT", true)) == SQLITE_OK;
}

}  // namespace eng
