#include "game/core/SaveCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "engine/base/DataDir.h"
#include "engine/base/DataDirLock.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/SaveArchive.h"
#include "game/core/TimeUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreName = "prefs.sqlite3";
// Far more than any real store: a bigger "save file" is something else.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

void Usage(std::ostream& err) {
    err << "usage: finmerry save export FILE [--data-dir DIR] | finmerry save import FILE [--data-dir DIR]\n";
}

std::string Errno() { return std::strerror(errno); }

std::string LocalStamp() { return TimeUtils::StampText(eng::WallClock::NowMs()); }

// Writes `bytes` to `target` through a temporary file in the same folder and a rename, so the target is
// whole or untouched. Answers the reason it failed, or none.
std::optional<std::string> WriteWhole(const fs::path& target, const std::string& bytes) {
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (fs::is_directory(target, ec)) return "it is a folder";
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) return "cannot create a file in " + folder.string() + ": " + Errno();
    auto failed = [&](std::string why) -> std::optional<std::string> {
        ::unlink(temp.c_str());
        return why;
    };
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = Errno();
            ::close(fd);
            return failed(why);
        }
        done += static_cast<size_t>(n);
    }
    // The content reaches the disk before the name points at it. mkstemp made the file for its owner only;
    // a save file gets the usual permissions of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fsync(fd) != 0 || ::fchmod(fd, 0666 & ~mask) != 0) {
        const std::string why = Errno();
        ::close(fd);
        return failed(why);
    }
    if (::close(fd) != 0) return failed(Errno());
    if (std::rename(temp.c_str(), target.c_str()) != 0) return failed(Errno());
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

// Takes the data folder's lock. False after saying why on `err` when a game holds it (or, when `mustLock`,
// when the lock cannot be taken at all: the folder cannot be written then either).
bool LockFolder(eng::DataDirLock& lock, const std::string& folder, bool mustLock, std::ostream& err) {
    std::string why;
    switch (lock.Acquire(folder, &why)) {
        case eng::DataDirLock::Result::Locked: return true;
        case eng::DataDirLock::Result::Busy:
            err << "save: the game is running on the data folder " << folder << "; close it first\n";
            return false;
        case eng::DataDirLock::Result::Failed:
            if (!mustLock) return true;  // a read-only folder: no game can be writing to it
            err << "save: cannot use the data folder " << folder << ": " << why << "\n";
            return false;
    }
    return false;
}

int Export(const std::string& file, const std::string& folder, std::string_view gameVersion, std::ostream& out,
           std::ostream& err) {
    std::error_code ec;
    const std::string storePath = folder + "/" + kStoreName;
    if (!fs::is_regular_file(storePath, ec)) {
        err << "save: there is no saved game in " << folder << "\n";
        return 1;
    }
    eng::DataDirLock lock;
    if (!LockFolder(lock, folder, false, err)) return 1;
    const eng::SqlitePrefStore store(storePath, eng::SqlitePrefStore::Access::ReadOnly);
    if (store.ReadFailed()) {
        err << "save: cannot read the saved game " << storePath << "\n";
        return 1;
    }
    const std::vector<eng::PrefEntry> entries = store.Entries();
    const std::string text = SaveArchive::Write(entries, gameVersion, eng::WallClock::NowMs());
    if (std::optional<std::string> why = WriteWhole(file, text)) {
        err << "save: cannot write " << file << ": " << *why << "\n";
        return 1;
    }
    out << "save: exported " << entries.size() << " keys from " << storePath << " to " << file << "\n";
    return 0;
}

int Import(const std::string& file, const std::string& folder, std::ostream& out, std::ostream& err) {
    // The file is read and checked whole before the data folder is touched.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        err << "save: cannot read " << file << ": " << (fs::exists(file, ec) ? "not a file" : "no such file") << "\n";
        return 1;
    }
    if (fs::file_size(file, ec) > kMaxFileBytes) {
        err << "save: " << file << " is not a save file: far too large\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        err << "save: cannot read " << file << "\n";
        return 1;
    }
    std::string why;
    std::optional<SaveArchive::Contents> contents = SaveArchive::Read(text, why);
    if (!contents) {
        err << "save: refused " << file << ": " << why << "; the saved game is unchanged\n";
        return 1;
    }

    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        err << "save: cannot use the data folder " << folder << ": " << (ec ? ec.message() : "not a folder") << "\n";
        return 1;
    }
    eng::DataDirLock lock;
    if (!LockFolder(lock, folder, true, err)) return 1;
    const std::string storePath = folder + "/" + kStoreName;
    const bool hadStore = fs::exists(storePath, ec);
    eng::SqlitePrefStore store(storePath);
    if (!store.Flush()) {
        err << "save: cannot write the saved game " << storePath << ": " << store.WriteError() << "\n";
        return 1;
    }
    std::string backup;
    if (hadStore) {
        backup = storePath + ".before-import-" + LocalStamp();
        for (int n = 2; fs::exists(backup, ec); ++n) backup = storePath + ".before-import-" + LocalStamp() + "-" + std::to_string(n);
        if (!store.BackupTo(backup, &why)) {
            err << "save: cannot keep a copy of the saved game at " << backup << ": " << why
                << "; nothing imported, the saved game is unchanged\n";
            return 1;
        }
    }
    // One flush is one transaction: the old keys go and the new ones come together, or not at all.
    store.DeleteAll();
    for (const eng::PrefEntry& e : contents->entries) store.Set(e.key, e.value);
    if (!store.Flush()) {
        why = store.WriteError();
        store.AbandonPendingWrites();
        err << "save: cannot write the saved game " << storePath << ": " << why << "; the saved game is unchanged\n";
        return 1;
    }
    out << "save: imported " << contents->entries.size() << " keys into " << storePath << " (written by finmerry "
        << (contents->gameVersion.empty() ? "?" : contents->gameVersion) << " at "
        << (contents->exportedAt.empty() ? "?" : contents->exportedAt) << ")";
    if (hadStore) out << "; the saved game before is kept at " << backup;
    out << "\n";
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::string_view gameVersion, std::ostream& out,
                   std::ostream& err) {
    std::string verb, file, folder;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            Usage(out);
            return 0;
        }
        if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) {
            if (a == "--data-dir") {
                if (i + 1 >= args.size()) return Usage(err), 2;
                folder = args[++i];
            } else {
                folder = a.substr(11);
            }
            if (folder.empty()) return Usage(err), 2;
        } else if (a.rfind("--", 0) == 0) {
            err << "save: unknown argument " << a << "\n";
            return Usage(err), 2;
        } else if (verb.empty()) {
            verb = a;
        } else if (file.empty()) {
            file = a;
        } else {
            err << "save: one file only, not also " << a << "\n";
            return Usage(err), 2;
        }
    }
    if ((verb != "export" && verb != "import") || file.empty()) return Usage(err), 2;
    if (folder.empty()) folder = eng::DataDirPath();
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    if (!ec) folder = absolute.lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return verb == "export" ? Export(file, folder, gameVersion, out, err) : Import(file, folder, out, err);
}

int RunSaveCommand(int argc, char** argv, std::string_view gameVersion) {
    std::vector<std::string> args;
    bool after = false;
    for (int i = 1; i < argc; ++i) {
        if (after) args.emplace_back(argv[i]);
        else after = std::string(argv[i]) == "save";
    }
    // The store's own lines say what it repaired or could not do; the command's line says the rest.
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    return RunSaveCommand(args, gameVersion, std::cout, std::cerr);
}
