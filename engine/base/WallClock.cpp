#include "engine/base/WallClock.h"

#include <atomic>
#include <chrono>

namespace eng {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_nowMs{0};
}  // namespace

int64_t WallClock::NowMs() {
    if (g_manual.load()) return g_nowMs.load();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::Set(int64_t epochMs) {
    g_nowMs.store(epochMs);
    g_manual.store(true);
}

void WallClock::Advance(int64_t ms) {
    if (!g_manual.load()) Set(NowMs());
    g_nowMs.fetch_add(ms);
}

void WallClock::UseSystemClock() { g_manual.store(false); }

bool WallClock::IsManual() { return g_manual.load(); }

}  // namespace eng
