#pragma once
// Process-wide log. Every line goes to each registered sink; the default sink writes to stderr.
// Safe to call from any thread. Game code adds its own sinks (the in-house daily log file). Control bytes
// in a tag or message reach no sink raw (see EscapeControlBytes).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void Info(std::string_view tag, std::string_view message);
    static void Warn(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The stderr sink is on by default; tests and the headless runner may quiet it.
    static void SetStderrEnabled(bool enabled);
    // Lowest level that reaches stderr (default Info).
    static void SetStderrLevel(LogLevel level);
};

char LogLevelLetter(LogLevel level);

// The text with every control byte written as an escape (\n, \t, \r, \xNN); other bytes as they are.
// Every log line goes through it.
std::string EscapeControlBytes(std::string_view text);

}  // namespace eng
