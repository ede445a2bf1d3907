#pragma once
// The small append-only file beside one of the game's SQLite files ("<file>-pending") where each flush
// goes first. A SQLite commit writes whole pages (512 bytes each, and three of them when a page splits)
// to its log and later again to the file; an append here writes the flush's own few dozen bytes, once. The
// owner moves what the file holds into SQLite in one transaction every so often (when the file has grown,
// at quit, pause and close, and when it opens), then empties it.
//
// The file is a magic line, then entries: each its length, a checksum (CRC-32 of the length and the bytes)
// and its bytes; the first entry is the owner's header (which SQLite file the entries belong to), written
// with the first entry after the file was emptied. Each append is one write at the end of the file, and
// one that fails is cut back off, so the file never keeps half an entry of a flush that said it failed.
// Reading tells a torn tail (an append cut short by a kill or a power cut: the flush it belonged to
// never returned) from damage (anything else that does not read: reading stops there).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SqliteSideLog {
public:
    enum class State { Clean, TornTail, Damaged };
    struct Contents {
        std::string header;                // empty when the file has no entry
        std::vector<std::string> entries;  // the entries that read, in order, without the header
        State state = State::Clean;
        std::string why;  // what did not read, when the state is not Clean
        uint64_t goodBytes = 0;  // where the entries that read end
    };
    // No real entry comes near this; a longer length is damage, not a torn tail.
    static constexpr uint32_t kMaxEntryBytes = 64u << 20;

    // Reads the whole file. A file that is not there reads as clean and empty; one that cannot be read is
    // Damaged with the reason.
    static Contents Read(const std::string& path);

    explicit SqliteSideLog(std::string path) : path_(std::move(path)) {}
    ~SqliteSideLog() { Close(); }
    SqliteSideLog(const SqliteSideLog&) = delete;
    SqliteSideLog& operator=(const SqliteSideLog&) = delete;

    const std::string& Path() const { return path_; }
    // Opens (making it when absent) for appending; `header` starts the file after it is emptied. False
    // with the reason when the file cannot be opened.
    bool Open(std::string header, std::string* error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // One entry in one write. False with the reason (the file is as it was before).
    bool Append(std::string_view entry, std::string* error);
    // Empties the file (after its entries reached SQLite).
    bool Clear(std::string* error);
    uint64_t Size() const { return size_; }
    // Renames the file to "<file>.corrupt-<time>" and starts an empty one; answers the new name.
    std::optional<std::string> MoveAside(std::string* error);

private:
    std::string path_;
    std::string header_;
    std::string buffer_;  // an append's bytes, its room kept
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The entries' bytes: numbers little-endian, texts with their length in front.
class SideLogWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(char(v)); }
    void U32(uint32_t v);
    void U64(uint64_t v);
    void Text(std::string_view s);
    void Clear() { bytes_.clear(); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads what SideLogWriter wrote; every read past the end fails and leaves the reader failed.
class SideLogReader {
public:
    explicit SideLogReader(std::string_view bytes) : bytes_(bytes) {}
    bool U8(uint8_t* v);
    bool U32(uint32_t* v);
    bool U64(uint64_t* v);
    // A text of at most `maxBytes` (a longer one fails: the length is damage).
    bool Text(std::string_view* s, size_t maxBytes);
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    bool Take(size_t n, const char** p);
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace eng
