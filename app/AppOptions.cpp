#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/automation/ScriptRunner.h"
#include "game/services/ABTestHelper.h"
#include "game/shell/LanguageSelect.h"

namespace {

constexpr std::string_view kUsage =
    "usage: finmerry [--headless] [--script FILE|-] [--frame-time S] [--seed N] [--data-dir DIR] "
    "[--settings FILE] [--lang CODE] [--clock ISO|epochms] [--print-city] [--contact-sheet FILE.png] "
    "[--screenshot FILE.png] [--ab NAME=VALUE]... [--sandbox] [--timings] [--version] | finmerry analytics|save [--help]";

constexpr std::string_view kHelp = R"(Finmerry - an idle merge game.

  finmerry                      open the game window (portrait, fits the screen)
  finmerry --headless           run the real game loop without a window

Options:
  --headless                    no window, no sound; frames advance at a fixed step, as fast as possible
  --script FILE|-               headless script to run ('-' reads standard input)
  --frame-time S                seconds per headless frame (default 0.016666, i.e. 1/60)
  --seed N                      seed of the game's random source (headless default 1)
  --data-dir DIR                where the player's data lives (default: the XDG data folder)
  --settings FILE               deployment settings file (default: settings.ini in the config folder)
  --lang CODE                   show the game in this language: en fr de id jp kr pt ru es th vi twhk
  --clock ISO|epochms           start the wall clock at this time; it then runs with the game
  --print-city                  print the current city's stored record as JSON and exit
  --contact-sheet FILE.png      draw every building, chest, item and UI icon on one picture and exit
  --screenshot FILE.png         headless: write a picture of the last frame after the script
  --ab NAME=VALUE                answer the A/B switch NAME with VALUE (a whole number, true or false)
                                for this run; repeatable
  --sandbox                     run the engine playground scene instead of the game
  --timings                     print the start-up phases and, at quit, the frame-time percentiles
  -V, --version                 print the version and exit
  -h, --help                    this text

Subcommand:
  finmerry analytics [--event NAME] [--since DATE] [--format csv|json] [--data-dir DIR] [--store FILE]
                                print the usage records kept on this machine
  finmerry save export FILE [--data-dir DIR]
                                write the saved game (every stored key) to FILE as a checked JSON file
  finmerry save import FILE [--data-dir DIR]
                                replace the saved game with FILE's, keeping a copy of the old one
)";

bool ParseU64(std::string_view s, uint64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string_view UsageLine() { return kUsage; }
std::string_view HelpText() { return kHelp; }

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args) {
    AppOptionsResult result;
    AppOptions o;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (flag.rfind("--", 0) == 0) {
            if (size_t eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag.resize(eq);
            }
        }
        // The value of a flag that takes one, from "=..." or the next word.
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto noValue = [&]() { return !inlineValue.has_value(); };

        std::string v;
        if (flag == "--headless" && noValue()) {
            o.headless = true;
        } else if ((flag == "--help" || flag == "-h") && noValue()) {
            o.help = true;
        } else if ((flag == "--version" || flag == "-V") && noValue()) {
            o.version = true;
        } else if (flag == "--print-city" && noValue()) {
            o.printCity = true;
        } else if (flag == "--sandbox" && noValue()) {
            o.sandbox = true;
        } else if (flag == "--timings" && noValue()) {
            o.timings = true;
        } else if (flag == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file name (or - for standard input)");
            o.script = v;
        } else if (flag == "--frame-time") {
            float s = 0;
            if (!value(v) || !ParseFloat(v, s) || !std::isfinite(s) || s <= 0 || s > 10)
                return fail("--frame-time needs a number of seconds above 0 and at most 10");
            o.frameTime = s;
        } else if (flag == "--seed") {
            uint64_t n = 0;
            if (!value(v) || !ParseU64(v, n)) return fail("--seed needs a whole number from 0");
            o.seed = n;
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (flag == "--settings") {
            if (!value(v) || v.empty()) return fail("--settings needs a file");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(v, ec)) return fail("settings file not found: " + v);
            o.settingsFile = v;
        } else if (flag == "--lang") {
            if (!value(v) || v.empty()) return fail("--lang needs a language code");
            if (!LanguageSelect::FromCode(v))
                return fail("unknown language code: " + v + " (one of en fr de id jp kr pt ru es th vi twhk)");
            o.lang = v;
        } else if (flag == "--clock") {
            int64_t ms = 0;
            if (!value(v) || !eng::ScriptRunner::ParseTime(v, ms))
                return fail("--clock needs an ISO date-time (2024-05-01T08:30:00Z) or milliseconds since 1970");
            o.clockMs = ms;
        } else if (flag == "--contact-sheet") {
            if (!value(v) || v.empty()) return fail("--contact-sheet needs a .png file");
            o.contactSheet = v;
        } else if (flag == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a .png file");
            o.screenshot = v;
        } else if (flag == "--ab") {
            if (!value(v)) return fail("--ab needs NAME=VALUE");
            const size_t eq = v.find('=');
            int32_t answer = 0;
            if (eq == std::string::npos) return fail("--ab needs NAME=VALUE, not " + v);
            const std::string name = v.substr(0, eq);
            if (!ABSwitches::Known(name)) return fail("--ab: unknown switch " + name);
            if (!ABSwitches::ParseValue(std::string_view(v).substr(eq + 1), answer))
                return fail("--ab: the value of " + name + " is a whole number or true/false");
            o.abOverrides.emplace_back(name, answer);
        } else {
            return fail("unknown argument: " + args[i]);
        }
    }
    result.options = std::move(o);
    return result;
}
