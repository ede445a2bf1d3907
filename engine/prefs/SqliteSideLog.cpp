/*
 * Keeps framed entries in an append-only file and encodes and decodes the bytes inside them. Open
 * sets the descriptor, the header and size_; Append then writes at offset size_ and moves size_ on
 * only after the whole write worked. While size_ is 0, the magic line and the header frame go out
 * together with the first entry. Read needs no open object: it loads the file itself, checks frame
 * after frame and stops at the first that does not read.
 */
#include "engine/prefs/SqliteSideLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/TimeText.h"
#include "engine/base/WallClock.h"

namespace eng {
namespace {

constexpr std::string_view kMagic = "finmerry pending 1\n";
constexpr size_t kFrameBytes = 8;  // length and checksum

// `length` points at the four length bytes as they stand in the file, so a changed length fails
// the check as surely as changed entry bytes do.
uint32_t Checksum(const char* length, std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(length), 4);
    // zlib takes its lengths as uInt: an entry is far below that (kMaxEntryBytes).
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

uint32_t GetU32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// `at` is an index, not a pointer, because the pushes may move the string's buffer. The checksum
// is worked out over the length bytes just written. A 5-byte entry takes 4 + 4 + 5 = 13 bytes.
void PutFrame(std::string& out, std::string_view entry) {
    const size_t at = out.size();
    PutU32(out, static_cast<uint32_t>(entry.size()));
    PutU32(out, Checksum(out.data() + at, entry));
    out.append(entry);
}

bool AllZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

// Reads errno when called, so call it before any other system call can overwrite the value.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

SqliteSideLog::Contents SqliteSideLog::Read(const std::string& path) {
    Contents out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            out.state = State::Damaged;
            out.why = "cannot be read (" + ErrnoText() + ")";
        }
        return out;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.state = State::Damaged;
            out.why = "cannot be read (" + ErrnoText() + ")";
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        bytes.append(buf, size_t(n));
    }
    ::close(fd);
    // The state Clear leaves behind: no magic line, no header, and still Clean.
    if (bytes.empty()) return out;
    const std::string_view all(bytes);
    // This and `damaged` return what was gathered so far: the header, the entries and goodBytes of
    // the frames before the bad one stay usable.
    auto torn = [&](std::string why) {
        out.state = State::TornTail;
        out.why = std::move(why);
        return out;
    };
    auto damaged = [&](std::string why) {
        out.state = State::Damaged;
        out.why = std::move(why);
        return out;
    };
    // This must come before the full comparison, which would call a short file damaged. A file
    // holding just "finmerry" is torn; one holding eight other letters is damaged.
    if (all.size() < kMagic.size() && kMagic.substr(0, all.size()) == all) return torn("its first line is cut short");
    if (all.substr(0, kMagic.size()) != kMagic) return damaged("it does not start as a pending file");
    size_t at = kMagic.size();
    for (size_t index = 0; at < all.size(); ++index) {
        const std::string_view rest = all.substr(at);
        const std::string entryName = index == 0 ? "its header" : "entry " + std::to_string(index);
        if (rest.size() < kFrameBytes) return torn(entryName + " is cut short");
        const uint32_t length = GetU32(rest.data());
        const uint32_t checksum = GetU32(rest.data() + 4);
        // A power cut can leave the end of a file as zeros: a torn tail too.
        if (length > kMaxEntryBytes) {
            return AllZero(rest) ? torn(entryName + " is zeros") : damaged(entryName + " has an impossible length");
        }
        // The subtraction cannot wrap, since a rest shorter than a frame's eight bytes has already
        // returned. A length of 30 with 20 bytes behind it is a cut append.
        if (rest.size() - kFrameBytes < length) return torn(entryName + " is cut short");
        const std::string_view entry = rest.substr(kFrameBytes, length);
        // A bad checksum counts as torn only in the last frame, or when zeros fill the rest. Zeros
        // give length 0 and checksum 0, but the CRC-32 of four zero bytes is not 0, so they end up
        // here. Bytes after a bad frame mean a later append was made, hence damage.
        if (Checksum(rest.data(), entry) != checksum) {
            if (rest.size() == kFrameBytes + length || AllZero(rest)) return torn(entryName + " is cut short");
            return damaged(entryName + " does not match its checksum");
        }
        if (index == 0) {
            out.header = std::string(entry);
        } else {
            out.entries.emplace_back(entry);
        }
        // With a 10-byte header and a 30-byte entry, goodBytes ends at 19 + 18 + 38 = 75.
        at += kFrameBytes + length;
        out.goodBytes = at;
    }
    return out;
}

// Writes nothing: the header is only remembered until an Append finds the file empty. What the
// file already holds is not checked, and new entries go after it. The error text is taken before
// Close, which could change errno.
bool SqliteSideLog::Open(std::string header, std::string* error) {
    Close();
    header_ = std::move(header);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        if (error) *error = ErrnoText();
        Close();
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

// header_ survives, which lets MoveAside open the path again with the same header.
void SqliteSideLog::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool SqliteSideLog::Append(std::string_view entry, std::string* error) {
    if (fd_ < 0) {
        if (error) *error = "the file is not open";
        return false;
    }
    std::string& bytes = buffer_;
    bytes.clear();
    if (size_ == 0) {
        bytes.append(kMagic);
        PutFrame(bytes, header_);
    }
    PutFrame(bytes, entry);
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the offset moves with `done`: if 60 of 100
        // bytes go in at 500, the next call writes 40 at 560.
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(size_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = n < 0 ? ErrnoText() : "nothing was written";
            // Half an entry would read as a torn tail and hide every later one: cut it back off.
            if (done > 0 && ::ftruncate(fd_, off_t(size_)) != 0 && error) *error += " (and cannot be cut back: " + ErrnoText() + ")";
            // size_ has not moved, so the next Append starts at the same offset again.
            return false;
        }
        done += size_t(n);
    }
    size_ += bytes.size();
    return true;
}

// An open file that is already empty succeeds without a system call; one that is not open fails.
// Setting size_ to 0 makes the next Append write the magic line and header again.
bool SqliteSideLog::Clear(std::string* error) {
    if (fd_ < 0 || size_ == 0) return fd_ >= 0;
    if (::ftruncate(fd_, 0) != 0) {
        if (error) *error = ErrnoText();
        return false;
    }
    size_ = 0;
    return true;
}

std::optional<std::string> SqliteSideLog::MoveAside(std::string* error) {
    const std::string stamp = LocalTimeText(WallClock::NowMs(), "%Y%m%d-%H%M%S");
    std::error_code ec;
    std::string target = path_ + ".corrupt-" + stamp;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    const bool wasOpen = IsOpen();
    // Closed before the rename, because an open descriptor follows the renamed file and later
    // appends would land in it.
    Close();
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        if (error) *error = ec.message();
        // The rename failed, so the old file is still at path_ and appending to it goes on.
        if (wasOpen) Open(header_, nullptr);
        return std::nullopt;
    }
    if (wasOpen) Open(header_, error);  // a file that cannot be made again leaves the owner writing past it
    return target;
}

void SideLogWriter::U32(uint32_t v) { PutU32(bytes_, v); }

// Low half first, as SideLogReader::U64 expects: 0x100000002 is stored as 02 00 00 00 01 00 00 00.
void SideLogWriter::U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

void SideLogWriter::Text(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    bytes_.append(s);
}

// The first test also guards the subtraction, which would wrap once at_ stands one past the end.
bool SideLogReader::Take(size_t n, const char** p) {
    if (at_ > bytes_.size() || bytes_.size() - at_ < n) {
        at_ = bytes_.size() + 1;  // failed: every later read fails too, and AtEnd is false
        return false;
    }
    *p = bytes_.data() + at_;
    at_ += n;
    return true;
}

bool SideLogReader::U8(uint8_t* v) {
    const char* p = nullptr;
    if (!Take(1, &p)) return false;
    *v = static_cast<uint8_t>(*p);
    return true;
}

bool SideLogReader::U32(uint32_t* v) {
    const char* p = nullptr;
    if (!Take(4, &p)) return false;
    *v = GetU32(p);
    return true;
}

bool SideLogReader::U64(uint64_t* v) {
    uint32_t lo = 0, hi = 0;
    if (!U32(&lo) || !U32(&hi)) return false;
    *v = uint64_t(lo) | (uint64_t(hi) << 32);
    return true;
}

// The view points into the reader's bytes, so it must not outlive them.
bool SideLogReader::Text(std::string_view* s, size_t maxBytes) {
    uint32_t n = 0;
    const char* p = nullptr;
    if (!U32(&n) || n > maxBytes || !Take(n, &p)) {
        // Needed when only the size limit failed: the length itself was read, and with nothing
        // behind it AtEnd would still answer true.
        at_ = bytes_.size() + 1;
        return false;
    }
    *s = std::string_view(p, n);
    return true;
}

}  // namespace eng
