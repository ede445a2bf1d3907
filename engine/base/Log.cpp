#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

char LogLevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return 'I';
}

void Log::Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void Log::Warn(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& s = State();
    std::vector<Sink> sinks;
    bool toStderr = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
        toStderr = s.stderrEnabled && static_cast<int>(level) >= static_cast<int>(s.stderrLevel);
    }
    if (toStderr) {
        std::fprintf(stderr, "%c/%.*s: %.*s\n", LogLevelLetter(level), static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(message.size()), message.data());
    }
    for (auto& sink : sinks) sink(level, tag, message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stderrLevel = level;
}

}  // namespace eng
