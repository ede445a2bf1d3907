#pragma once
// What the frame loop needs from the host: events in, a frame out, and a way to wait.
// Implemented by the SDL window and by the headless host (which renders in software on request).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

struct PlatformEvent {
    enum class Type : uint8_t {
        PointerDown, PointerMove, PointerUp, PointerCancel,  // position in window pixels
        Quit,            // window closed / app asked to quit
        Pause, Resume,   // app sent to background (minimised) and back
        FocusLost, FocusGained,
        Resized,         // new size in `size`
        Key,             // `key` holds the key name (e.g. "Escape", "F1", "Backspace")
        Text,            // `text` holds typed text in UTF-8 (after shift, dead keys and the input method)
    } type = Type::PointerMove;
    Vec2 position;
    Vec2 size;
    std::string key;
    std::string text;
};

class IWindow {
public:
    virtual ~IWindow() = default;
    // Appends pending events; never blocks.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Draws one frame.
    virtual void Present(const DrawList& list) = 0;
    // Drawable size in pixels.
    virtual Vec2 Size() const = 0;
    // Safe area inside Size() (the whole window on desktop).
    virtual Rect SafeArea() const = 0;
    // Sleeps until the given monotonic time in seconds (or an event arrives); never spins.
    virtual void WaitUntil(double monotonicSeconds) = 0;
    // Monotonic seconds since an arbitrary start.
    virtual double Now() const = 0;
    // True while minimised/hidden; the loop then sleeps instead of drawing.
    virtual bool IsMinimised() const = 0;
    // Text entry on or off (an input field has the key focus); `area` is where the field sits, in window
    // pixels, for the input method's candidate box and the on-screen keyboard. Text events arrive only
    // while it is on.
    virtual void SetTextInput(bool on, Rect area) {
        (void)on;
        (void)area;
    }
};

}  // namespace eng
