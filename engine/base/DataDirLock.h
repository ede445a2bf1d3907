#pragma once
// One game per data folder: an exclusive flock on "<folder>/<product>.lock", held for the life of the
// object. The kernel drops the lock when the process ends, however it ends, so a crash never leaves a
// stale lock behind; the file itself stays and is reused.
#include <optional>
#include <string>

namespace eng {

class DataDirLock {
public:
    enum class Result { Locked, Busy, Failed };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // "<product>.lock" (AppIdentity).
    static std::string FileName();

    // Takes the lock without waiting. Busy: another process holds it. Failed: the lock file cannot be
    // opened (`error` says why).
    Result Acquire(const std::string& folder, std::string* error = nullptr);
    bool held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace eng
