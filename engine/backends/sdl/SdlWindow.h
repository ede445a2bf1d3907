#pragma once
// The desktop window: portrait 9:16, about 85 % of the usable display height, resizable, titled "Finmerry".
// Frames go through SDL's accelerated renderer when the machine has a real GPU (SdlGpuPresenter; the rule, and
// the FINMERRY_RENDERER setting that overrides it, are in SdlGpuPresenter.h), and otherwise through our own
// software renderer into the window surface (on a machine without a GPU, SDL's GL-backed paths cost far more
// CPU than the blit). One log line at start says which and why. When the surface is 32-bit the frame is drawn straight
// into it; only the pixels whose commands changed since the last frame are redrawn and sent, and a frame equal
// to the last one costs a comparison of the lists. Frame pacing is a deadline wait on the event queue.
#include <memory>

#include "engine/backends/sdl/SdlGpuPresenter.h"
#include "engine/platform/Window.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlWindow final : public IWindow {
public:
    // Null (and one log line pointing to --headless) when there is no display.
    static std::unique_ptr<SdlWindow> Create();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    void Present(const DrawList& list) override;
    Vec2 Size() const override;
    Rect SafeArea() const override;
    void WaitUntil(double monotonicSeconds) override;
    double Now() const override;
    bool IsMinimised() const override { return minimised_; }
    void SetTextInput(bool on, Rect area) override;
    // The window's top-left corner on the screen.
    Vec2 ScreenPosition() const;
    // True when frames go through the accelerated presenter.
    bool Accelerated() const { return gpu_ != nullptr; }

private:
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlGpuPresenter> gpu);
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlGpuPresenter> gpu_;  // null: the software renderer into the window surface
    Image frame_;          // used only when the surface format is not one we draw into directly
    FrameDiff diff_;
    void* lastSurface_ = nullptr;
    bool needUpload_ = true;  // exposed: send the whole picture again even if nothing changed
    bool minimised_ = false;
    bool pointerDown_ = false;
    unsigned long long startCounter_ = 0;
    double counterPeriod_ = 0;
};

}  // namespace eng
