#include "engine/backends/web/WebLoop.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace eng::WebLoop {
namespace {

struct State {
    Engine* engine = nullptr;
    WebWindow* window = nullptr;
    double period = 1.0 / 60;
    double idlePeriod = 1.0 / 30;
    double idleAfter = 2;
    double last = 0;
    double next = 0;
    bool timerPaced = false;  // idle: woken by a timer at the idle rate instead of every animation frame
    std::function<void()> afterFrame;
    // The time of the last steps (logic, drawing and putting the picture on the canvas), for the figures.
    std::array<double, 2048> stepSeconds{};
    size_t steps = 0;
};

State g_state;

void StepNow(State& s) {
    const double now = s.window->Now();
    s.engine->Step(static_cast<float>(std::min(now - s.last, 0.25)));
    s.stepSeconds[s.steps++ % s.stepSeconds.size()] = s.window->Now() - now;
    s.last = now;
    if (s.afterFrame) s.afterFrame();
    if (s.engine->quitRequested()) {
        if (!s.engine->quitHooksSent()) s.engine->SendQuit();
        emscripten_cancel_main_loop();
    }
}

void Tick(void* user) {
    State& s = *static_cast<State*>(user);
    const double now = s.window->Now();
    if (s.window->IsMinimised()) {
        s.last = now;
        return;
    }
    const bool idle = now - s.window->LastInput() >= s.idleAfter;
    // Animation frames come at the display's rate; the step waits for its own deadline (a little early is
    // on time: the frames jitter).
    if (now + 0.002 < s.next) return;
    StepNow(s);
    s.next = std::max(s.next + (idle ? s.idlePeriod : s.period), now);
    if (s.next < now - s.period) s.next = now;
    // Asking for every animation frame makes the browser build a frame 60 times a second even when the
    // canvas did not change; while nobody touches the screen a timer at the idle rate wakes the loop.
    if (idle != s.timerPaced) {
        s.timerPaced = idle;
        if (idle) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, int(s.idlePeriod * 1000.0));
        else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

}  // namespace

void Start(Engine& engine, WebWindow& window, const EngineConfig& config, std::function<void()> afterFrame) {
    State& s = g_state;
    s.engine = &engine;
    s.window = &window;
    s.period = config.targetFps > 0 ? 1.0 / double(config.targetFps) : 1.0 / 60;
    s.idlePeriod = config.idleFps > 0 ? std::max(s.period, 1.0 / double(config.idleFps)) : s.period;
    s.idleAfter = config.idleAfter;
    s.last = window.Now();
    s.next = s.last;
    s.afterFrame = std::move(afterFrame);
    engine.SetWindow(&window);
    window.SetOnHidden([] { StepNow(g_state); });
    window.SetOnInput([] {
        if (!g_state.timerPaced) return;
        g_state.timerPaced = false;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    });
    emscripten_set_main_loop_arg(Tick, &s, 0, 0);
}

}  // namespace eng::WebLoop

// The figures: percentiles of the last steps' times in milliseconds, as JSON, and the count since `Start`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fm_web_frame_times() {
    static char answer[160];
    const eng::WebLoop::State& s = eng::WebLoop::g_state;
    const size_t n = std::min(s.steps, s.stepSeconds.size());
    std::array<double, 2048> sorted = s.stepSeconds;
    std::sort(sorted.begin(), sorted.begin() + std::ptrdiff_t(n));
    auto at = [&](double q) { return n == 0 ? 0.0 : sorted[std::min(n - 1, size_t(q * double(n)))] * 1000.0; };
    std::snprintf(answer, sizeof answer, "{\"steps\":%zu,\"p50\":%.3f,\"p90\":%.3f,\"p99\":%.3f,\"max\":%.3f}", s.steps,
                  at(0.5), at(0.9), at(0.99), at(1.0));
    return answer;
}
