#include "engine/base/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/base/AppIdentity.h"

namespace eng {

std::string DataDirLock::FileName() { return ProductName() + ".lock"; }

DataDirLock::~DataDirLock() { Release(); }

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirLock::Result DataDirLock::Acquire(const std::string& folder, std::string* error) {
    Release();
    const std::string path = folder + "/" + FileName();
    // Close-on-exec: a program the game starts must not keep the folder locked after the game ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A read-only folder has no lock file to make; the game there cannot write anyway, and a read-only
        // open still lets two copies see each other.
        const int openErrno = errno;
        const int ro = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (ro < 0) {
            if (error) *error = "cannot open " + path + ": " + std::strerror(openErrno);
            return Result::Failed;
        }
        fd_ = ro;
    } else {
        fd_ = fd;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Result::Locked;
    const int lockErrno = errno;
    ::close(fd_);
    fd_ = -1;
    if (lockErrno == EWOULDBLOCK) return Result::Busy;
    if (error) *error = "cannot lock " + path + ": " + std::strerror(lockErrno);
    return Result::Failed;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
}

}  // namespace eng
