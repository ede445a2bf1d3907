#pragma once
// The browser page as the game's window: a canvas that the page sizes (a portrait phone screen, or a 9:16
// box on a wider screen), drawn at the device's pixels by our software renderer, with only the boxes that
// changed since the last frame sent to it. Touch and mouse come in through Emscripten's HTML5 callbacks,
// page visibility as Pause and Resume (a hidden page is the desktop's minimised window), the end of the
// page (pagehide) as Pause then Quit. Frames are paced by the browser's animation frames (WebLoop.h).
#include <functional>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/SoftwareRenderer.h"

namespace eng {

class WebWindow final : public IWindow {
public:
    // `canvas` is a CSS selector ("#canvas").
    explicit WebWindow(const char* canvas);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    void Present(const DrawList& list) override;
    Vec2 Size() const override { return size_; }
    Rect SafeArea() const override { return {0, 0, size_.x, size_.y}; }
    // The browser owns the loop: nothing waits here (WebLoop paces the frames).
    void WaitUntil(double) override {}
    double Now() const override;
    bool IsMinimised() const override { return hidden_; }
    // A hidden text field of the page takes the focus over the game's field, so a phone shows its
    // keyboard; what is typed there comes in as Text events (Backspace and Enter as keys).
    void SetTextInput(bool on, Rect area) override;

    // Seconds (Now) of the last touch, click or key.
    double LastInput() const { return lastInput_; }
    // Called at once (outside any animation frame) when the page is hidden or goes away, so the game can
    // save while the page still runs.
    void SetOnHidden(std::function<void()> hidden) { onHidden_ = std::move(hidden); }
    // Called at once on a touch, click or key (the idle loop goes back to every animation frame).
    void SetOnInput(std::function<void()> input) { onInput_ = std::move(input); }
    // Reads the canvas's CSS size and the device pixel ratio again; queues Resized when they changed.
    void Measure();

    // For the HTML5 callbacks.
    void Push(PlatformEvent e);
    void Pointer(PlatformEvent::Type type, double clientX, double clientY);
    void Visibility(bool hidden, bool leaving);

private:
    const char* canvas_;
    Vec2 size_{720, 1280};
    std::vector<PlatformEvent> queue_;
    std::function<void()> onHidden_;
    std::function<void()> onInput_;
    Image frame_;
    FrameDiff diff_;
    double lastInput_ = 0;
    bool hidden_ = false;
    bool left_ = false;
    bool pointerDown_ = false;
};

}  // namespace eng
