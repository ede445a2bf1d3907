#include "game/services/LogUtil.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/DataDir.h"
#include "engine/base/WallClock.h"
#include "game/core/TimeUtils.h"

namespace Nexo {

void AutoResetEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signaled_ = true;
    }
    cv_.notify_one();
}

void AutoResetEvent::WaitOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return signaled_; });
    signaled_ = false;
}

bool AutoResetEvent::WaitFor(int64_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return signaled_; })) return false;
    signaled_ = false;
    return true;
}

namespace {

// Lines written by the logger itself (and everything the writer thread logs) must not come back through the
// engine-log sink, or they would be queued twice or feed the writer forever.
thread_local bool t_insideLogger = false;

struct Guard {
    bool previous;
    Guard() : previous(t_insideLogger) { t_insideLogger = true; }
    ~Guard() { t_insideLogger = previous; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

struct LoggerState {
    std::mutex queueMutex;
    std::deque<std::string> msgQueue;
    std::condition_variable idle;
    bool autoResetEventFlag = false;  // the writer is waiting
    AutoResetEvent aEvent;
    std::atomic<bool> flag{true};
    std::atomic<bool> enableLog2File{false};
    std::atomic<bool> enableLog{true};
    std::atomic<bool> debug{true};

    std::mutex lifeMutex;  // start, stop, folder
    std::thread writeThread;
    std::string filePath;  // with the trailing "/"
    int sinkId = 0;
    bool exited = false;  // ExitThread ran; only EnableLogWriter(true) starts the writer again
};

// Never destroyed: the writer may still be running while other statics go away.
LoggerState& L() {
    static LoggerState* state = new LoggerState();
    return *state;
}

void WriteMsg();

void StartLocked(LoggerState& s) {
    if (s.writeThread.joinable()) return;
    if (s.exited) return;
    if (s.filePath.empty()) s.filePath = LogUtil::GetFilePath() + "/";
    s.flag = true;
    s.writeThread = std::thread(WriteMsg);
}

std::string FolderSnapshot() {
    LoggerState& s = L();
    std::lock_guard<std::mutex> lock(s.lifeMutex);
    return s.filePath;
}

bool TakeLine(LoggerState& s, std::string& out) {
    std::lock_guard<std::mutex> lock(s.queueMutex);
    if (s.msgQueue.empty()) return false;
    out = std::move(s.msgQueue.front());
    s.msgQueue.pop_front();
    return true;
}

void WritePass(LoggerState& s) {
    std::string folder = FolderSnapshot();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = folder + LogUtil::CurrentFileName();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        eng::Log::Error("LogUtil", "cannot open the log file " + file);
        std::string dropped;
        while (TakeLine(s, dropped)) {
        }
        return;
    }
    std::string line;
    while (TakeLine(s, line)) {
        out << line << '\n';
        out.flush();
        if (LogUtil::GetFileSize(file) > LogUtil::MAXSIZE) {
            out.close();
            LogUtil::CopyToBak(file);
            out.open(file, std::ios::trunc | std::ios::binary);
            out.close();
            out.open(file, std::ios::app | std::ios::binary);
            if (!out) {
                eng::Log::Error("LogUtil", "cannot reopen the log file " + file);
                return;
            }
        }
    }
    out.flush();
    out.close();
}

void WriteMsg() {
    t_insideLogger = true;
    LoggerState& s = L();
    while (s.flag) {
        if (s.enableLog2File) WritePass(s);
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            s.autoResetEventFlag = true;
        }
        s.idle.notify_all();
        if (!s.flag) break;
        s.aEvent.WaitOne();
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.autoResetEventFlag = false;
    }
    // Whatever arrived while stopping still goes to the file.
    if (s.enableLog2File) WritePass(s);
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.autoResetEventFlag = true;
    }
    s.idle.notify_all();
}

void Enqueue(std::string line) {
    LoggerState& s = L();
    if (!s.enableLog2File) return;
    {
        std::lock_guard<std::mutex> lock(s.lifeMutex);
        StartLocked(s);
        if (!s.writeThread.joinable()) return;
    }
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.msgQueue.push_back(std::move(line));
    }
    s.aEvent.Set();
}

}  // namespace

std::string LogUtil::FormatLine(int64_t epochMs, char letter, std::string_view tag, std::string_view msg) {
    const std::string time = TimeUtils::ToStoredText(epochMs);
    std::string line;
    line.reserve(time.size() + tag.size() + msg.size() + 6);
    line += time;
    line += ' ';
    line += letter;
    line += '/';
    line += tag;
    line += ": ";
    line += msg;
    return line;
}

std::string LogUtil::CurrentFileName() {
    return TimeUtils::DateText(eng::WallClock::NowMs()) + "-vexa.log";
}

void LogUtil::Write(eng::LogLevel level, std::string_view tag, std::string_view msg) {
    LoggerState& s = L();
    Enqueue(FormatLine(eng::WallClock::NowMs(), eng::LogLevelLetter(level), tag, msg));
    if (level == eng::LogLevel::Error || s.debug) {
        if (s.enableLog) {
            Guard guard;
            eng::Log::Write(level, tag, msg);
        }
    }
}

void LogUtil::LogInfo(std::string_view tag, std::string_view msg) { Write(eng::LogLevel::Info, tag, msg); }
void LogUtil::LogWarn(std::string_view tag, std::string_view msg) { Write(eng::LogLevel::Warning, tag, msg); }
void LogUtil::LogError(std::string_view tag, std::string_view msg) { Write(eng::LogLevel::Error, tag, msg); }

void LogUtil::PrintLog(std::string_view log) {
    if (!L().enableLog) return;
    Guard guard;
    eng::Log::Info("Nexo", log);
}

void LogUtil::EnableLogWriter(bool flag) {
    LoggerState& s = L();
    s.enableLog2File = flag;
    if (!flag) return;
    std::lock_guard<std::mutex> lock(s.lifeMutex);
    s.exited = false;
    StartLocked(s);
}

void LogUtil::EnableLog(bool flag) { L().enableLog = flag; }
void LogUtil::EnableDebug(bool flag) { L().debug = flag; }

void LogUtil::ExitThread() {
    LoggerState& s = L();
    std::thread toJoin;
    {
        std::lock_guard<std::mutex> lock(s.lifeMutex);
        if (!s.writeThread.joinable()) return;
        s.flag = false;
        s.exited = true;
        s.aEvent.Set();
        toJoin = std::move(s.writeThread);
    }
    toJoin.join();
}

std::string LogUtil::GetFilePath() {
    Guard guard;
    std::string folder = eng::StateDir();
    eng::Log::Info("LogUtil", "FilePath: " + folder);
    return folder;
}

int64_t LogUtil::GetFileSize(const std::string& fileName) {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(fileName, ec);
    return ec ? 0 : static_cast<int64_t>(bytes / 1024);
}

std::string LogUtil::CopyToBak(const std::string& sFileName) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string name = sFileName + "." + std::to_string(n) + ".BAK";
        if (std::filesystem::exists(name, ec)) continue;
        if (std::filesystem::copy_file(sFileName, name, ec)) return name;
        eng::Log::Error("LogUtil", "cannot copy the log file to " + name + ": " + ec.message());
        return {};
    }
    return {};
}

void LogUtil::Install() {
    LoggerState& s = L();
    std::lock_guard<std::mutex> lock(s.lifeMutex);
    StartLocked(s);
    if (s.sinkId == 0) {
        s.sinkId = eng::Log::AddSink([](eng::LogLevel level, std::string_view tag, std::string_view message) {
            if (t_insideLogger) return;
            Enqueue(FormatLine(eng::WallClock::NowMs(), eng::LogLevelLetter(level), tag, message));
        });
    }
}

void LogUtil::SetFolderForTest(const std::string& folder) {
    LoggerState& s = L();
    std::lock_guard<std::mutex> lock(s.lifeMutex);
    s.filePath = folder;
    if (!s.filePath.empty() && s.filePath.back() != '/') s.filePath += '/';
}

void LogUtil::Flush() {
    LoggerState& s = L();
    {
        std::lock_guard<std::mutex> lock(s.lifeMutex);
        if (!s.writeThread.joinable()) return;
    }
    std::unique_lock<std::mutex> lock(s.queueMutex);
    s.idle.wait_for(lock, std::chrono::seconds(10), [&] { return s.msgQueue.empty() && s.autoResetEventFlag; });
}

}  // namespace Nexo
