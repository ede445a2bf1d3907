#include "engine/base/Timings.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace eng::Timings {
namespace {

using Clock = std::chrono::steady_clock;

// Frame times in 0.05 ms bins up to 100 ms; slower frames land in the last bin (and in `slowest`).
constexpr double kBinMs = 0.05;
constexpr size_t kBins = 2000;

struct State {
    std::mutex mutex;
    std::atomic<bool> enabled{false};
    bool printedStartup = false;
    double loadedMs = 0;  // exec -> this library's static initialisation
    Clock::time_point loaded = Clock::now();
    struct Phase {
        std::string name;
        double atMs;
    };
    std::vector<Phase> phases;
    struct Extra {
        std::string name;
        double ms;
        int count;
    };
    std::vector<Extra> extras;
    std::vector<Phase> notes;
    std::array<uint32_t, kBins> bins{};
    uint64_t frames = 0;
    double slowestMs = 0;
};

// Seconds since boot at which this process was started, from /proc (clock ticks).
double ExecSinceBootMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // Fields after the command name start at 3 (state); starttime is field 22.
    for (int i = 3; i < 22 && (rest >> field); ++i) {
    }
    unsigned long long ticks = 0;
    if (!(rest >> ticks)) return -1;
    const long hz = sysconf(_SC_CLK_TCK);
    return hz > 0 ? double(ticks) * 1000.0 / double(hz) : -1;
}

double BootNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

State& S() {
    static State* s = [] {
        auto* st = new State();
        const double exec = ExecSinceBootMs();
        st->loadedMs = exec >= 0 ? std::max(0.0, BootNowMs() - exec) : 0;
        return st;
    }();
    return *s;
}

// Initialised with the program, so that "loaded" is as early as we can see.
[[maybe_unused]] const bool kTouch = (S(), true);

double NowMs(State& s) {
    return s.loadedMs + std::chrono::duration<double, std::milli>(Clock::now() - s.loaded).count();
}

std::string Fixed(double v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

void Enable(bool on) { S().enabled = on; }
bool Enabled() { return S().enabled.load(std::memory_order_relaxed); }

double SinceExecMs() {
    State& s = S();
    return NowMs(s);
}

void Mark(std::string_view phase) {
    if (!Enabled()) return;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.phases.push_back({std::string(phase), NowMs(s)});
}

void Add(std::string_view what, double ms, int count) {
    if (!Enabled()) return;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& e : s.extras)
        if (e.name == what) {
            e.ms += ms;
            e.count += count;
            return;
        }
    s.extras.push_back({std::string(what), ms, count});
}

void Note(std::string_view what) {
    if (!Enabled()) return;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.notes.push_back({std::string(what), NowMs(s)});
}

void Frame(double seconds) {
    if (!Enabled()) return;
    State& s = S();
    const double ms = seconds * 1000.0;
    std::lock_guard<std::mutex> lock(s.mutex);
    const size_t bin = std::min(kBins - 1, size_t(std::max(0.0, ms) / kBinMs));
    ++s.bins[bin];
    ++s.frames;
    s.slowestMs = std::max(s.slowestMs, ms);
}

std::string StartupReport() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string out = "timings: start-up (ms since exec)\n";
    out += "  " + std::string("libraries loaded") + std::string(22 - 16, ' ') + Fixed(s.loadedMs) + "\n";
    double last = s.loadedMs;
    for (const auto& p : s.phases) {
        std::string name = p.name;
        if (name.size() < 22) name.append(22 - name.size(), ' ');
        out += "  " + name + Fixed(p.atMs) + "  (+" + Fixed(p.atMs - last) + ")\n";
        last = p.atMs;
    }
    for (const auto& e : s.extras) out += "  of which " + e.name + ": " + std::to_string(e.count) + " in " + Fixed(e.ms) + " ms\n";
    for (const auto& n : s.notes) out += "  " + n.name + " at " + Fixed(n.atMs) + " (off the frame thread)\n";
    return out;
}

std::string FrameReport() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.frames == 0) return "timings: no frames\n";
    auto percentile = [&s](double p) {
        const uint64_t want = std::max<uint64_t>(1, uint64_t(double(s.frames) * p + 0.999999));
        uint64_t seen = 0;
        for (size_t i = 0; i < kBins; ++i) {
            seen += s.bins[i];
            // The bin's upper edge, but never above the slowest frame seen: a percentile is not above the maximum.
            if (seen >= want) return std::min(double(i + 1) * kBinMs, s.slowestMs);
        }
        return s.slowestMs;
    };
    return "timings: " + std::to_string(s.frames) + " frames, frame time (logic and drawing) p50 " + Fixed(percentile(0.5), 2) +
           " ms, p90 " + Fixed(percentile(0.9), 2) + " ms, p99 " + Fixed(percentile(0.99), 2) + " ms, max " +
           Fixed(s.slowestMs, 2) + " ms\n";
}

void PrintStartup() {
    if (!Enabled()) return;
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.printedStartup) return;
        s.printedStartup = true;
    }
    const std::string r = StartupReport();
    std::fwrite(r.data(), 1, r.size(), stderr);
}

void PrintFrames() {
    if (!Enabled()) return;
    const std::string r = FrameReport();
    std::fwrite(r.data(), 1, r.size(), stderr);
}

}  // namespace eng::Timings
