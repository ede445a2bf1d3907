#pragma once
// The in-house logger. A line reads "2024-05-01 13:45:07 E/Ads: message" ("{0} {1}/{2}: {3}": local time,
// level letter, tag, message). Lines are printed through the engine log and, once file logging is switched
// on, appended by a writer thread to a daily file "<state folder>/yyyy-MM-dd-vexa.log" (eng::StateDir(), the
// player's data folder keeps only the player's data); a file that passes
// MAXSIZE kilobytes is copied to "<file>.<n>.BAK" (the first free n from 1) and started again empty.
//
// Install() also hooks the file into the engine log, so every engine line reaches the daily file too.
// ExitThread() stops and joins the writer; the life cycle calls it at quit.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace Nexo {

// Wakes one waiter; a Set() with nobody waiting is remembered until the next WaitOne().
class AutoResetEvent {
public:
    void Set();
    void WaitOne();
    // Answers false when the time ran out before the event was set.
    bool WaitFor(int64_t ms);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signaled_ = false;
};

class LogUtil {
public:
    static constexpr const char* logFormat = "{0} {1}/{2}: {3}";
    static constexpr const char* dateFormat = "yyyy-MM-dd HH:mm:sss";
    static constexpr int64_t MAXSIZE = 5120;  // kilobytes

    static void LogInfo(std::string_view tag, std::string_view msg);
    static void LogWarn(std::string_view tag, std::string_view msg);
    static void LogError(std::string_view tag, std::string_view msg);
    // Hands a finished line to the engine log (when enabled).
    static void PrintLog(std::string_view log);

    static void EnableLogWriter(bool flag);
    static void EnableLog(bool flag);
    static void EnableDebug(bool flag);
    // Stops the writer thread after it has written what is queued, and joins it.
    static void ExitThread();

    // The log folder (the state folder), without the trailing "/".
    static std::string GetFilePath();
    // Size in whole kilobytes; 0 for a missing file. Also prints the number on the console (standard error).
    static int64_t GetFileSize(const std::string& fileName);
    // Copies the file to the first free "<file>.<n>.BAK"; answers the name used, or empty on failure.
    static std::string CopyToBak(const std::string& sFileName);

    // The formatted line for a given time (ms since the epoch, shown in local time).
    static std::string FormatLine(int64_t epochMs, char letter, std::string_view tag, std::string_view msg);
    // "yyyy-MM-dd-vexa.log" under the log folder for the current wall-clock day.
    static std::string CurrentFileName();

    // Starts the writer (if needed) and registers the engine-log sink. Safe to call more than once.
    static void Install();
    // Folder override for tests; takes effect for the next file the writer opens.
    static void SetFolderForTest(const std::string& folder);
    // Blocks until the writer has written every queued line (tests, quit).
    static void Flush();

private:
    static void Write(eng::LogLevel level, std::string_view tag, std::string_view msg);
};

}  // namespace Nexo
