#pragma once
// The preference store on disk: one SQLite file in WAL mode, each value kept with its type.
// Every value is read into memory when the store opens; writes change the memory copy at once. A Flush()
// appends the changed values, numbered, to the pending file beside the store ("-pending", SqliteSideLog.h)
// in one write, so a crash loses only what was not flushed yet and never leaves half of a value or half
// of a flush behind. What the pending file holds goes into the SQLite file in one transaction when it has
// grown past kFoldBytes, at Sync() (pause, focus loss, quit), when the store closes (the destructor
// flushes) and when it opens: a kill in the middle of that is harmless, since a pending flush whose
// number the file holds already is never applied again. A pending file that cannot take a flush (a full
// disk) has the flush go straight into SQLite, with what it held.
//
// What can go wrong, and what the store does:
//   - a file that is not a preference database (too short to be one, a bad header, a failed check) is
//     renamed aside with a time stamp (never deleted), logged, and a fresh file is used;
//   - a file that can be read but not written (a read-only file or folder) is read, and every flush
//     fails with the reason (WriteError), logged once; the values are never replaced by fresh ones;
//   - a file that is read but refuses writes although it and its folder may be written (a damaged
//     header) is moved aside like a damaged one, and what was read from it goes into the fresh file;
//   - a flush that finds the file damaged moves it aside and writes every value into a fresh file;
//   - a flush that finds the disk full asks the room maker (SetRoomMaker) to free space, then tries again;
//   - a file that opens older than its last flush (a damaged or missing write-ahead log, which SQLite
//     drops without a word, or a damaged pending file) is logged: each flush is numbered in the file, in
//     the pending file and beside them ("-flushed");
//   - a pending file whose last flush was cut short (a kill in the middle of its write) drops that flush
//     with a log line; a damaged one keeps the flushes before the damage, is renamed aside and logged;
//   - nothing usable at all: the store works in memory only and its flushes fail.
// Failed writes stay pending; the next flush tries again.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqliteSideLog.h"

struct sqlite3;

namespace eng {

class SqlitePrefStore final : public IPrefStore {
public:
    enum class Access {
        ReadWrite,
        // Reads what the file holds and never writes it (no lock needed, no file made, nothing moved).
        ReadOnly,
    };

    // DataDir()/prefs.sqlite3
    static std::string DefaultPath();

    explicit SqlitePrefStore(std::string path = DefaultPath(), Access access = Access::ReadWrite);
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
    bool Sync() override;
    std::vector<PrefEntry> Entries() const override;

    const std::string& Path() const { return path_; }
    // False when no file could be used for writing: the values live in memory only (read from the file
    // when it could be read), and every Flush of a read-write store fails.
    bool IsPersistent() const { return db_ != nullptr; }
    // Where a damaged file was moved, at open or by a flush, if it was.
    const std::optional<std::string>& MovedAsidePath() const { return movedAside_; }
    bool HasPendingWrites() const { return deleteAllPending_ || !pending_.empty(); }
    // Forgets the writes not flushed yet (after a failed flush the caller gave up on); the values are read
    // back from the file.
    void AbandonPendingWrites();
    // A read-only store whose file exists but could not be read (it shows no values).
    bool ReadFailed() const { return readFailed_; }
    // Writes a copy of what the file holds after the last flush (the pending file moved in first) to
    // `target`, a new file; false with the reason when there is no file open or the copy cannot be made. A
    // read-write store only.
    bool BackupTo(const std::string& target, std::string* error);
    // Why the last flush failed; empty after a flush that worked.
    const std::string& WriteError() const { return writeError_; }
    // Called when a flush finds the disk full; answers true when it freed something worth a second try.
    void SetRoomMaker(std::function<bool()> makeRoom) { makeRoom_ = std::move(makeRoom); }
    // The pending file's path (Path() + "-pending").
    std::string PendingPath() const { return path_ + "-pending"; }
    // The pending file goes into the SQLite file once it holds this much.
    static constexpr uint64_t kFoldBytes = 32 * 1024;
    // Past this (when moving it in keeps failing) flushes go straight into the SQLite file.
    static constexpr uint64_t kMaxPendingBytes = 4 * 1024 * 1024;

private:
    // Refused: read, but writes fail although the file and its folder may be written (damage that only
    // a write finds).
    enum class OpenResult { Ok, Damaged, Unwritable, Refused };
    OpenResult OpenForWriting();
    OpenResult ProbeWrite();
    // Moves the file aside and carries what was read from it into a fresh file; false when it cannot.
    bool StartOverWith(std::map<std::string, PrefValue, std::less<>> recovered);
    // Reads the file's id and flush number, and says so when the number beside the file is newer.
    void CheckFlushMark();
    void WriteFlushMark();
    std::string FlushMarkPath() const;
    // The number of the last save the mark beside the file says was written, or 0 (no mark, another file's).
    int64_t MarkedFlush() const;
    bool OpenForReading();
    OpenResult LoadAll();
    void Close();
    void MoveAside(const char* why);
    using Changes = std::map<std::string, std::optional<PrefValue>, std::less<>>;
    // Writes the changes in one transaction, numbered `number`.
    bool WriteChanges(bool deleteAll, const Changes& changes, int64_t number, int* rc);
    // The pending flush in the pending file; false when it could not be written there.
    bool AppendPending();
    // What the pending file holds and the pending flush, into the SQLite file; empties the pending file.
    // `folding`: only the pending file's flushes, whose failure is no failed save (they stay where they are).
    bool WriteThrough(bool folding);
    bool WriteOnce(int* rc);
    // The file's own id and its last flush, as the SQLite file holds them.
    void ReadFileNumber();
    // Applies the pending file's flushes newer than the SQLite file's; `readOnly` leaves the file as it is.
    void ReplayPending(bool readOnly);
    void FailWrites(std::string why);
    template <typename V, typename In>
    void SetValue(std::string_view key, const In& value);

    std::string path_;
    Access access_;
    sqlite3* db_ = nullptr;
    std::optional<std::string> movedAside_;
    std::map<std::string, PrefValue, std::less<>> values_;
    // Key -> value to write, or none to delete. Applied after a pending DeleteAll.
    Changes pending_;
    bool deleteAllPending_ = false;
    // Set when the file was read but cannot be written: every flush fails with it.
    std::string unwritable_;
    bool readFailed_ = false;
    std::string writeError_;
    std::string lastFailure_;
    std::function<bool()> makeRoom_;
    std::string fileId_;
    int64_t flushes_ = 0;  // the last flush, counted in the file, the pending file and beside them ("-flushed")
    SqliteSideLog pendingFile_{PendingPath()};
    // The flushes in the pending file and not in the SQLite file yet, merged (applied after a delete-all).
    Changes unfolded_;
    bool unfoldedDeleteAll_ = false;
    bool pendingFailing_ = false;  // said once: the pending file refused a flush
    bool foldFailing_ = false;     // said once: the pending file could not be moved into the SQLite file
};

}  // namespace eng
