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

std::string EscapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            static const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {
bool HasControlBytes(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    // A line of the log is one line: bytes that a terminal would act on (escape sequences, carriage
    // returns, new lines from outside input) are written as escapes.
    if (HasControlBytes(message) || HasControlBytes(tag)) {
        const std::string safeTag = EscapeControlBytes(tag), safeMessage = EscapeControlBytes(message);
        Write(level, safeTag, safeMessage);
        return;
    }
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
