#pragma once
// The host without a display: tests and the automation runner push events in, the loop's frames are kept
// (the last one as a copy) and rendered in software only when a screenshot is asked for. Time is virtual:
// WaitUntil jumps the clock instead of sleeping, so a run goes as fast as the machine allows.
#include <deque>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/SoftwareRenderer.h"

namespace eng {

class HeadlessWindow final : public IWindow {
public:
    explicit HeadlessWindow(int width = 720, int height = 1280);

    void PollEvents(std::vector<PlatformEvent>& out) override;
    void Present(const DrawList& list) override;
    Vec2 Size() const override { return size_; }
    Rect SafeArea() const override { return safeArea_; }
    void WaitUntil(double monotonicSeconds) override;
    double Now() const override { return now_; }
    bool IsMinimised() const override { return minimised_; }
    void SetTextInput(bool on, Rect area) override {
        textInput_ = on;
        textInputArea_ = area;
    }

    // Automation side.
    void Push(PlatformEvent event);
    void PushPointer(PlatformEvent::Type type, Vec2 position);
    // Resizes and queues a Resized event; the safe area follows unless set explicitly afterwards.
    void SetSize(int width, int height);
    void SetSafeArea(Rect area) { safeArea_ = area; }
    // Queues Pause (and reports minimised) or Resume.
    void SetMinimised(bool minimised);
    void AdvanceTime(double seconds);
    // Queues typed text; it is delivered whether or not text entry is on (a script means it), and a
    // test reads textInputOn() to see that the field asked for it.
    void PushText(std::string utf8);
    bool textInputOn() const { return textInput_; }
    Rect textInputArea() const { return textInputArea_; }

    const DrawList& LastFrame() const { return last_; }
    int FramesPresented() const { return frames_; }
    // Renders the last presented frame; the returned picture stays valid until the next call.
    const Image& RenderLastFrame();
    // Writes the last frame as PNG; false when nothing was presented yet or the file cannot be written.
    bool Screenshot(const std::string& path);

private:
    Vec2 size_;
    Rect safeArea_;
    double now_ = 0;
    bool minimised_ = false;
    bool textInput_ = false;
    Rect textInputArea_;
    int frames_ = 0;
    std::deque<PlatformEvent> queue_;
    DrawList last_;
    SoftwareRenderer renderer_;
    Image shot_;
};

}  // namespace eng
