#pragma once
// Small file systems for the tests of what happens when the disk says no: a tmpfs of a given size the
// test mounts on a folder of its own, which it may fill up or turn read-only. Mounting needs root; without
// it (or where the kernel refuses) Mount answers false and says why, and the test skips.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fmtest {

class TinyFs {
public:
    TinyFs() = default;
    ~TinyFs() { Unmount(); }
    TinyFs(const TinyFs&) = delete;
    TinyFs& operator=(const TinyFs&) = delete;

    // A fresh tmpfs of `bytes` on `folder` (made if needed). False, with `why`, when it cannot be had.
    bool Mount(const std::string& folder, size_t bytes) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = "cannot mount a tmpfs on " + folder + " (" + std::strerror(errno) + "; needs root)";
            return false;
        }
        folder_ = folder;
        return true;
    }

    // Makes the mounted file system read-only (root cannot write it either).
    bool MakeReadOnly() {
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            why_ = std::string("cannot remount read-only: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    // Writes one file until the file system is full; answers its path.
    std::string Fill(const std::string& name = "filler") {
        const std::string path = folder_ + "/" + name;
        std::ofstream out(path, std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
        return path;
    }

    void Unmount() {
        if (folder_.empty()) return;
        ::umount2(folder_.c_str(), MNT_DETACH);
        folder_.clear();
    }

    const std::string& why() const { return why_; }

private:
    std::string folder_;
    std::string why_;
};

}  // namespace fmtest
