#include "engine/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/TimeText.h"
#include "engine/base/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// What one line may ask for, so that a typo cannot run a script for ever.
constexpr float kMaxAdvanceSeconds = 10.0f * 24 * 3600;
constexpr long long kMaxFrames = 10'000'000;
constexpr long long kMaxDragSteps = 10'000;

bool ParseFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

bool ParseInt(const std::string& s, long long& v) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool IsNumber(const std::string& s) {
    float f;
    return ParseFloat(s, f);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// A point is a node path (one token) or two numbers; checks syntax only.
bool SkipPoint(const std::vector<std::string>& a, size_t& i) {
    if (i >= a.size()) return false;
    if (IsNumber(a[i])) {
        if (i + 1 >= a.size() || !IsNumber(a[i + 1])) return false;
        i += 2;
        return true;
    }
    ++i;
    return true;
}

std::string Err(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine), out_(&std::cout) {}

void ScriptRunner::AddStateProvider(StateProvider provider) { providers_.push_back(std::move(provider)); }
void ScriptRunner::SetScreenshotHandler(std::function<bool(const std::string&)> handler) { screenshot_ = std::move(handler); }
void ScriptRunner::SetPrefsDumper(std::function<std::string()> dumper) { prefs_ = std::move(dumper); }

bool ScriptRunner::ParseTime(std::string_view text, int64_t& epochMs) {
    std::string t(text);
    if (t.empty()) return false;
    long long ms;
    if (t.find_first_not_of("0123456789") == std::string::npos) {
        if (!ParseInt(t, ms)) return false;
        epochMs = ms;
        return true;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0, n = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3 || n != 10) return false;
    size_t p = 10;
    if (p < t.size() && (t[p] == 'T' || t[p] == ' ')) {
        int used = 0;
        if (std::sscanf(t.c_str() + p + 1, "%2d:%2d%n", &h, &mi, &used) != 2 || used != 5) return false;
        p += 1 + 5;
        if (p < t.size() && t[p] == ':') {
            if (std::sscanf(t.c_str() + p + 1, "%2d%n", &s, &used) != 1 || used != 2) return false;
            p += 3;
            if (p < t.size() && t[p] == '.') {
                size_t q = p + 1;
                int digits = 0;
                while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q]))) {
                    if (digits < 3) frac = frac * 10 + (t[q] - '0');
                    ++digits;
                    ++q;
                }
                if (digits == 0) return false;
                for (int k = digits; k < 3; ++k) frac *= 10;
                p = q;
            }
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
    const std::string zone = t.substr(p);
    int64_t offsetMin = 0;
    bool utc = false;
    if (zone == "Z" || zone == "z") {
        utc = true;
    } else if (!zone.empty()) {
        int zh = 0, zm = 0, used = 0;
        if ((zone[0] != '+' && zone[0] != '-') || std::sscanf(zone.c_str() + 1, "%2d:%2d%n", &zh, &zm, &used) != 2 ||
            used != 5 || zh > 23 || zm > 59)
            return false;
        utc = true;
        offsetMin = (zone[0] == '-' ? -1 : 1) * (zh * 60 + zm);
    }
    if (utc) {
        const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
        epochMs = ((days * 24 + h) * 60 + mi - offsetMin) * 60000 + static_cast<int64_t>(s) * 1000 + frac;
        return true;
    }
    const std::optional<int64_t> local = LocalFieldsToMs(y, mo, d, h, mi, s, /*exactDay=*/false);
    if (!local) return false;
    epochMs = *local + frac;
    return true;
}

namespace {

const ScriptRunner::CustomCommand* FindCustom(const ScriptRunner::CustomCommands* custom, const std::string& verb) {
    if (custom == nullptr) return nullptr;
    for (const auto& [name, command] : *custom) {
        if (name == verb) return &command;
    }
    return nullptr;
}

}  // namespace

void ScriptRunner::AddCommand(std::string verb, CustomCommand command) {
    for (auto& entry : custom_) {
        if (entry.first == verb) {
            entry.second = std::move(command);
            return;
        }
    }
    custom_.emplace_back(std::move(verb), std::move(command));
}

ScriptRunner::Result ScriptRunner::Parse(std::string_view script, std::vector<Command>& out, const CustomCommands* custom) {
    Result r;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= script.size()) {
        const size_t nl = script.find('\n', pos);
        std::string_view raw = script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
        ++lineNo;
        std::istringstream is{std::string(raw)};
        Command c;
        c.line = lineNo;
        if (!(is >> c.verb) || c.verb[0] == '#') continue;
        for (std::string a; is >> a;) c.args.push_back(a);
        auto fail = [&](const std::string& what) {
            r.code = 2;
            r.line = lineNo;
            r.error = Err(lineNo, what);
            return r;
        };
        const auto& a = c.args;
        const std::string& v = c.verb;
        float f;
        long long n;
        if (v == "advance" || v == "timescale") {
            if (a.size() != 1 || !ParseFloat(a[0], f) || f < 0) return fail(v + " needs one number of 0 or more");
            if (v == "advance" && f > kMaxAdvanceSeconds)
                return fail("advance is at most " + std::to_string(static_cast<long long>(kMaxAdvanceSeconds)) +
                            " seconds (10 days)");
        } else if (v == "frames") {
            if (a.size() != 1 || !ParseInt(a[0], n) || n < 0) return fail("frames needs a whole number of 0 or more");
            if (n > kMaxFrames) return fail("frames is at most " + std::to_string(kMaxFrames));
        } else if (v == "tap") {
            size_t i = 0;
            if (!SkipPoint(a, i) || i != a.size()) return fail("tap needs a node path or x y");
        } else if (v == "drag") {
            size_t i = 0;
            if (!SkipPoint(a, i) || !SkipPoint(a, i)) return fail("drag needs two points (node path or x y)");
            if (i + 1 == a.size()) {
                if (!ParseInt(a[i], n) || n < 1) return fail("drag steps must be a whole number of 1 or more");
                if (n > kMaxDragSteps) return fail("drag steps are at most " + std::to_string(kMaxDragSteps));
            } else if (i != a.size()) {
                return fail("too many arguments for drag");
            }
        } else if (v == "pause" || v == "resume" || v == "quit" || v == "tree" || v == "texts" || v == "restart" || v == "kill") {
            if (!a.empty()) return fail(v + " takes no arguments");
        } else if (v == "focus") {
            if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return fail("focus needs on or off");
        } else if (v == "clock") {
            if (a.size() >= 2 && a[0] == "set") {
                std::string t = a[1];
                for (size_t k = 2; k < a.size(); ++k) t += " " + a[k];
                int64_t ms;
                if (!ParseTime(t, ms)) return fail("bad time \"" + t + "\"");
            } else if (a.size() == 2 && a[0] == "advance") {
                if (!ParseFloat(a[1], f)) return fail("clock advance needs seconds");
            } else {
                return fail("clock needs set <time> or advance <seconds>");
            }
        } else if (v == "seed") {
            if (a.size() != 1 || !ParseInt(a[0], n)) return fail("seed needs a whole number");
        } else if (v == "screenshot") {
            if (a.size() != 1) return fail("screenshot needs one file name");
        } else if (v == "key") {
            if (a.size() != 1) return fail("key needs one key name");
        } else if (v == "type") {
            // The rest of the line as it stands, inner spaces included.
            std::string_view rest = raw.substr(raw.find(v) + v.size());
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
                rest.remove_suffix(1);
            if (rest.empty()) return fail("type needs the text to type");
            c.args.assign(1, std::string(rest));
        } else if (v == "dump") {
            if (a.size() != 1 || (a[0] != "state" && a[0] != "prefs")) return fail("dump needs state or prefs");
        } else if (const CustomCommand* cc = FindCustom(custom, v)) {
            std::string error;
            if (cc->check && !cc->check(a, error)) return fail(error.empty() ? "bad arguments for " + v : error);
        } else {
            return fail("unknown command \"" + v + "\"");
        }
        out.push_back(std::move(c));
    }
    return r;
}

void ScriptRunner::Frame() {
    const float step = engine_.config().fixedStep;
    engine_.Step(step);
    if (wallClockFollowsFrames && WallClock::IsManual()) {
        wallRemainderMs_ += static_cast<double>(step) * 1000.0;
        const double whole = std::floor(wallRemainderMs_);
        wallRemainderMs_ -= whole;
        if (whole > 0) WallClock::Advance(static_cast<int64_t>(whole));
    }
}

void ScriptRunner::Pointer(int type, float sx, float sy) {
    PlatformEvent e;
    e.type = static_cast<PlatformEvent::Type>(type);
    e.position = {sx, sy};
    engine_.PushEvent(e);
    Frame();
}

bool ScriptRunner::ResolvePoint(const std::vector<std::string>& a, size_t& i, float& x, float& y, std::string& err) {
    if (IsNumber(a[i])) {
        float rx, ry;
        ParseFloat(a[i], rx);
        ParseFloat(a[i + 1], ry);
        i += 2;
        const Vec2 s = engine_.ReferenceToScreen({rx, ry});
        x = s.x;
        y = s.y;
        return true;
    }
    Node* n = engine_.Find(a[i]);
    if (!n || !n->activeInHierarchy()) {
        err = n ? "node \"" + a[i] + "\" is not active" : "no node \"" + a[i] + "\"";
        return false;
    }
    const Rect r = n->ScreenRect();
    x = r.x + r.w * 0.5f;
    y = r.y + r.h * 0.5f;
    ++i;
    return true;
}

std::string ScriptRunner::StateJson() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["frame"] = engine_.frame();
    j["time"] = Time::time();
    j["wallClockMs"] = WallClock::NowMs();
    for (auto& p : providers_) p(j);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

static void TreeLines(const Node* n, int depth, std::ostream& os) {
    os << std::string(static_cast<size_t>(depth) * 2, ' ') << n->name << (n->activeSelf() ? "" : " [inactive]") << '\n';
    for (auto& c : n->children()) TreeLines(c.get(), depth + 1, os);
}

void ScriptRunner::PrintTree(std::ostream& os) {
    auto scene = [&](Scene& s) {
        os << "scene " << s.name << '\n';
        for (auto& r : s.roots) TreeLines(r.get(), 1, os);
    };
    scene(engine_.mainScene());
    for (auto& s : engine_.additiveScenes()) scene(*s);
    scene(engine_.persistentScene());
}

// Every label drawn in the frame as it stands, in painter's order: its node path and its laid-out text,
// lines joined by '|'. A label outside the screen or wholly clipped away is not drawn, so not listed.
void ScriptRunner::PrintTexts(std::ostream& os) {
    engine_.BuildDrawList();
    const DrawList& list = engine_.drawList();
    const Rect screen{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
    os << "texts\n";
    for (const DrawCmd& cmd : list.cmds) {
        if (cmd.node == nullptr || cmd.image == nullptr) continue;
        const Text* text = cmd.node->GetComponent<Text>();
        if (text == nullptr || text->image().image.get() != cmd.image) continue;
        Rect seen = Intersect(screen, cmd.rect);
        if (cmd.clip) seen = Intersect(seen, cmd.clipRect);
        if (seen.w <= 0 || seen.h <= 0) continue;
        std::string shown = text->image().drawn.empty() ? text->text() : text->image().drawn;
        for (char& ch : shown)
            if (ch == '\n') ch = '|';
        os << cmd.node->Path() << ' ' << shown << '\n';
    }
}

ScriptRunner::Result ScriptRunner::Execute(const Command& c) {
    Result r;
    auto fail = [&](const std::string& what) {
        r.code = 1;
        r.line = c.line;
        r.error = Err(c.line, what);
        return r;
    };
    const auto& a = c.args;
    const std::string& v = c.verb;
    float f = 0;
    long long n = 0;
    if (v == "advance") {
        ParseFloat(a[0], f);
        const double step = engine_.config().fixedStep;
        const long long frames = static_cast<long long>(std::ceil(f / step - 1e-6));
        for (long long i = 0; i < frames; ++i) Frame();
    } else if (v == "frames") {
        ParseInt(a[0], n);
        for (long long i = 0; i < n; ++i) Frame();
    } else if (v == "timescale") {
        ParseFloat(a[0], f);
        Time::SetTimeScale(f);
    } else if (v == "tap") {
        size_t i = 0;
        float x, y;
        std::string err;
        if (!ResolvePoint(a, i, x, y, err)) return fail(err);
        Pointer(static_cast<int>(PlatformEvent::Type::PointerDown), x, y);
        Pointer(static_cast<int>(PlatformEvent::Type::PointerUp), x, y);
    } else if (v == "drag") {
        size_t i = 0;
        float x0, y0, x1, y1;
        std::string err;
        if (!ResolvePoint(a, i, x0, y0, err) || !ResolvePoint(a, i, x1, y1, err)) return fail(err);
        long long steps = 10;
        if (i < a.size()) ParseInt(a[i], steps);
        Pointer(static_cast<int>(PlatformEvent::Type::PointerDown), x0, y0);
        for (long long k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            Pointer(static_cast<int>(PlatformEvent::Type::PointerMove), x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        }
        Pointer(static_cast<int>(PlatformEvent::Type::PointerUp), x1, y1);
    } else if (v == "key") {
        PlatformEvent e;
        e.type = PlatformEvent::Type::Key;
        e.key = a[0];
        engine_.PushEvent(e);
        Frame();
    } else if (v == "type") {
        PlatformEvent e;
        e.type = PlatformEvent::Type::Text;
        e.text = a[0];
        engine_.PushEvent(e);
        Frame();
    } else if (v == "pause" || v == "resume") {
        engine_.SendPause(v == "pause");
    } else if (v == "focus") {
        engine_.SendFocus(a[0] == "on");
    } else if (v == "quit") {
        engine_.SendQuit();
        r.quit = true;
    } else if (v == "restart") {
        r.restart = true;
    } else if (v == "kill") {
        r.kill = true;
    } else if (v == "clock") {
        if (a[0] == "set") {
            std::string t = a[1];
            for (size_t k = 2; k < a.size(); ++k) t += " " + a[k];
            int64_t ms = 0;
            ParseTime(t, ms);
            WallClock::Set(ms);
            wallRemainderMs_ = 0;
        } else {
            ParseFloat(a[1], f);
            WallClock::Advance(static_cast<int64_t>(std::llround(static_cast<double>(f) * 1000.0)));
        }
    } else if (v == "seed") {
        ParseInt(a[0], n);
        Random::InitState(static_cast<uint64_t>(n));
    } else if (v == "screenshot") {
        if (!screenshot_) return fail("this host cannot take screenshots");
        engine_.BuildDrawList();
        if (!screenshot_(a[0])) return fail("could not write \"" + a[0] + "\"");
        *out_ << "screenshot " << a[0] << '\n';
    } else if (v == "dump") {
        if (a[0] == "state") {
            *out_ << StateJson() << '\n';
        } else {
            if (!prefs_) return fail("this host has no preference store to dump");
            *out_ << prefs_() << '\n';
        }
    } else if (v == "tree") {
        PrintTree(*out_);
    } else if (v == "texts") {
        PrintTexts(*out_);
    } else if (const CustomCommand* cc = FindCustom(&custom_, v)) {
        std::string error;
        if (cc->run && !cc->run(a, error)) return fail(error.empty() ? v + " failed" : error);
    }
    // The game asked to quit (a declined consent, a quit button): the run ends here as `quit` ends it.
    if (!r.quit && engine_.quitRequested()) {
        if (!engine_.quitHooksSent()) engine_.SendQuit();
        r.quit = true;
    }
    out_->flush();
    return r;
}

ScriptRunner::Result ScriptRunner::ParseWithCommands(std::string_view script, std::vector<Command>& out) const {
    return Parse(script, out, &custom_);
}

ScriptRunner::Result ScriptRunner::RunCommands(const std::vector<Command>& commands, size_t from) {
    Result r;
    for (size_t i = from; i < commands.size(); ++i) {
        r = Execute(commands[i]);
        r.next = i + 1;
        if (r.code != 0 || r.quit || r.restart || r.kill) break;
    }
    if (r.code != 0) Log::Error("Script", r.error);
    return r;
}

ScriptRunner::Result ScriptRunner::Run(std::string_view script) {
    std::vector<Command> commands;
    Result r = Parse(script, commands, &custom_);
    if (r.code != 0) {
        Log::Error("Script", r.error);
        return r;
    }
    return RunCommands(commands);
}

bool ScriptRunner::ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    text = ss.str();
    return true;
}

ScriptRunner::Result ScriptRunner::RunFile(const std::string& path) {
    std::string text;
    Result r;
    if (!ReadScriptFile(path, text, r.error)) {
        r.code = 2;
        Log::Error("Script", r.error);
        return r;
    }
    return Run(text);
}

}  // namespace eng
