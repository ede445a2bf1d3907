#pragma once
// The command line of `finmerry`.
//
//   finmerry [--headless] [--script FILE|-] [--frame-time S] [--seed N] [--data-dir DIR]
//            [--settings FILE] [--lang CODE] [--clock ISO|epochms] [--print-city]
//            [--contact-sheet FILE.png] [--screenshot FILE.png] [--ab NAME=VALUE]... [--sandbox]
//   finmerry analytics [...]        (the usage-record viewer; see game/services/AnalyticsCommand.h)
//   finmerry save export|import FILE [--data-dir DIR]   (save files; see game/core/SaveCommand.h)
//
// Every flag that takes a value accepts "--flag value" and "--flag=value".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool version = false;  // print the version and exit
    std::optional<std::string> script;  // a file, or "-" for stdin
    float frameTime = 1.0f / 60.0f;     // seconds per frame of the headless loop
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::optional<std::string> lang;
    std::optional<int64_t> clockMs;  // starting wall clock, ms since the epoch
    bool printCity = false;
    std::optional<std::string> contactSheet;
    std::optional<std::string> screenshot;
    bool sandbox = false;  // the engine playground instead of the game
    bool timings = false;  // print the start-up phases and, at quit, the frame-time percentiles
    // A/B switch answers for this run, in command-line order (names checked).
    std::vector<std::pair<std::string, int32_t>> abOverrides;
};

struct AppOptionsResult {
    std::optional<AppOptions> options;  // none: `error` says why
    std::string error;
};

// argv[0] is the program; "analytics" and "save" are not handled here (main checks for them first).
AppOptionsResult ParseAppOptions(const std::vector<std::string>& args);

// One line: the usage summary printed with an error.
std::string_view UsageLine();
// The full help text (--help).
std::string_view HelpText();
