#pragma once
// The game clock. The engine writes it at the start of every frame; game code reads it anywhere.
#include <cstdint>

namespace eng {

class Time {
public:
    // Scaled seconds of the current frame (unscaledDeltaTime * timeScale).
    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
    // Scaled and unscaled seconds since the engine started.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static uint64_t frameCount() { return frame_; }

    // Engine side.
    static void BeginFrame(float unscaledDt) {
        unscaledDelta_ = unscaledDt;
        delta_ = unscaledDt * scale_;
        time_ += delta_;
        unscaledTime_ += unscaledDt;
        ++frame_;
    }
    static void Reset() {
        delta_ = unscaledDelta_ = 0;
        scale_ = 1;
        time_ = unscaledTime_ = 0;
        frame_ = 0;
    }

private:
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline float scale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline uint64_t frame_ = 0;
};

}  // namespace eng
