/*
 * Turns browser events on a canvas into queued platform events and puts software-rendered pictures
 * on that canvas. The html5 callbacks receive the window as their user pointer and go through
 * Pointer, Visibility, Measure or Push; whatever they produce waits in queue_ until PollEvents
 * takes it. Present draws only the boxes that diff_ reports as changed, so code that resizes or
 * may have lost the canvas must reset diff_ to get a full picture again. Push and Pointer also
 * stamp lastInput_, by which the frame loop chooses between its full and idle rates.
 */
#include "engine/backends/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "Window";

// Copies a box of the frame out of the wasm heap (shared memory cannot back an ImageData) into the canvas's
// own picture, then puts that box on the canvas. The picture is made once per canvas size.
EM_JS(void, PutBox, (const char* canvas, const uint8_t* pixels, int width, int height, int x0, int y0, int bw, int bh), {
    const element = document.querySelector(UTF8ToString(canvas));
    const ctx = element.fmContext || (element.fmContext = element.getContext('2d', {alpha: false, desynchronized: true}));
    let image = element.fmImage;
    if (!image || image.width !== width || image.height !== height) image = element.fmImage = ctx.createImageData(width, height);
    const data = image.data, rowBytes = bw * 4;
    for (let y = y0; y < y0 + bh; ++y) {
        // Byte offset of the row's first pixel, four bytes each, the same in the heap and in the
        // image: with width 100, x0 10 and y 2 it is (200 + 10) * 4 = 840.
        const at = (y * width + x0) * 4;
        data.set(HEAPU8.subarray(pixels + at, pixels + at + rowBytes), at);
    }
    ctx.putImageData(image, 0, 0, x0, y0, bw, bh);
});

// Answers one number per call: part 0 is left, 1 top, 2 width, and anything else height, all in
// CSS pixels.
EM_JS(double, CanvasRectPart, (const char* canvas, int part), {
    const r = document.querySelector(UTF8ToString(canvas)).getBoundingClientRect();
    return part == 0 ? r.left : part == 1 ? r.top : part == 2 ? r.width : r.height;
});

// Client coordinates to canvas pixels.
Vec2 ToCanvas(const char* canvas, double clientX, double clientY, Vec2 size) {
    // The box is measured anew for each event, so scrolling or a new layout needs no tracking.
    // With the box at left 100 and 400 wide over an 800 pixel canvas, clientX 200 gives (200 -
    // 100) * 800 / 400 = 200.
    const double left = CanvasRectPart(canvas, 0), top = CanvasRectPart(canvas, 1);
    const double width = CanvasRectPart(canvas, 2), height = CanvasRectPart(canvas, 3);
    // A canvas without a layout box would divide by zero below.
    if (width <= 0 || height <= 0) return {0, 0};
    return {float((clientX - left) * double(size.x) / width), float((clientY - top) * double(size.y) / height)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    // The first finger down drives the pointer; the others are ignored, as on the desktop's one mouse.
    static long primary = -1;
    // The event lists fingers that did not change as well, hence the isChanged test. Once the
    // primary finger lifts or is cancelled, a finger already resting on the screen does not take
    // over: only a new touchstart sets primary.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (primary != -1) continue;
            primary = t.identifier;
            w->Pointer(PlatformEvent::Type::PointerDown, double(t.clientX), double(t.clientY));
        } else if (t.identifier == primary) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                w->Pointer(PlatformEvent::Type::PointerMove, double(t.clientX), double(t.clientY));
            } else {
                w->Pointer(type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PlatformEvent::Type::PointerCancel
                                                               : PlatformEvent::Type::PointerUp,
                           double(t.clientX), double(t.clientY));
                primary = -1;
            }
        }
    }
    return EM_TRUE;  // no scrolling, no zoom, no emulated mouse events after the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    // Presses and releases of other buttons are left to the browser; moves pass whatever their
    // button field says.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const PlatformEvent::Type t = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PlatformEvent::Type::PointerDown
                                  : type == EMSCRIPTEN_EVENT_MOUSEUP ? PlatformEvent::Type::PointerUp
                                                                     : PlatformEvent::Type::PointerMove;
    w->Pointer(t, double(e->clientX), double(e->clientY));
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    const std::string key = e->key;
    // These keys are consumed, so Tab, for one, does not move the page's focus away. Enter is
    // passed on under the name "Return".
    if (key == "Escape" || key == "Backspace" || key == "Enter" || key == "Tab") {
        PlatformEvent ev;
        ev.type = PlatformEvent::Type::Key;
        ev.key = key == "Enter" ? "Return" : key;
        static_cast<WebWindow*>(user)->Push(ev);
        return EM_TRUE;
    }
    // Typed characters come from the page's text field (fm_web_text), which also hears phones' keyboards.
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebWindow*>(user)->Visibility(e->hidden != 0, false);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebWindow*>(user)->Measure();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    PlatformEvent ev;
    ev.type = type == EMSCRIPTEN_EVENT_BLUR ? PlatformEvent::Type::FocusLost : PlatformEvent::Type::FocusGained;
    static_cast<WebWindow*>(user)->Push(ev);
    return EM_FALSE;
}

// The exported functions below get no user pointer from the page, so they find the window here. It
// is null before a window is built and after the current one is destroyed.
WebWindow* g_window = nullptr;

// The page's text field (web/index.html), placed over the game's field in CSS pixels of the canvas.
EM_JS(void, TextField, (const char* canvas, int on, double x, double y, double w, double h), {
    const field = document.getElementById('text-entry');
    if (!field) return;
    if (!on) { field.blur(); field.style.display = 'none'; return; }
    const element = document.querySelector(UTF8ToString(canvas));
    const box = element.getBoundingClientRect();
    const sx = box.width / element.width, sy = box.height / element.height;
    field.style.left = (x * sx) + 'px';
    field.style.top = (y * sy) + 'px';
    field.style.width = Math.max(1, w * sx) + 'px';
    field.style.height = Math.max(1, h * sy) + 'px';
    field.style.display = 'block';
    field.value = '';
    field.focus();
});


}  // namespace
}  // namespace eng

// Text typed into the page's text field while the game's field has the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void fm_web_text(const char* text) {
    if (eng::g_window == nullptr || text == nullptr || text[0] == '\0') return;
    eng::PlatformEvent ev;
    ev.type = eng::PlatformEvent::Type::Text;
    ev.text = text;
    eng::g_window->Push(ev);
}

// The page calls this from its pagehide handler: the tab is closing or the browser is dropping it.
extern "C" EMSCRIPTEN_KEEPALIVE void fm_web_page_leaving() {
    if (eng::g_window != nullptr) eng::g_window->Visibility(true, true);
}

namespace eng {

WebWindow::WebWindow(const char* canvas) : canvas_(canvas) {
    g_window = this;
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
    // Moves and the release are watched on the whole page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    // The visibility callback reports changes only, so a page opened in a background tab must be
    // asked once; Present then draws nothing until the page is shown.
    hidden_ = EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
    Measure();
    queue_.clear();  // the first size is the engine's start size, not a resize
}

WebWindow::~WebWindow() {
    // Removes every listener registered through Emscripten's html5 API, not just those of this
    // window.
    emscripten_html5_remove_all_event_listeners();
    // A window built later may have taken the pointer over; it is then left alone.
    if (g_window == this) g_window = nullptr;
}

// In seconds, since Emscripten's clock counts milliseconds.
double WebWindow::Now() const { return emscripten_get_now() / 1000.0; }

void WebWindow::Measure() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // The negated test also catches NaN. The cap below limits the pixels the software renderer has
    // to fill: a 360 by 640 box at ratio 3.5 becomes 1080 by 1920.
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1;
    ratio = std::min(ratio, 3.0);
    const int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
    // A canvas with no layout size keeps its last size, and an unchanged size stops here, because
    // setting a canvas's size clears it even when the numbers are the same.
    if (cssW <= 0 || cssH <= 0 || (w == int(size_.x) && h == int(size_.y))) return;
    emscripten_set_canvas_element_size(canvas_, w, h);
    size_ = {float(w), float(h)};
    // The resized canvas is blank, so the next Present has to draw all of it.
    diff_.Reset();
    PlatformEvent ev;
    ev.type = PlatformEvent::Type::Resized;
    ev.size = size_;
    Push(ev);
}

void WebWindow::Push(PlatformEvent e) {
    // Resize, focus and visibility events do not count as input, so they do not bring an idle loop
    // back to full rate. The callback runs at once, before the event is queued, so the loop need
    // not wait for its idle timer.
    if (e.type == PlatformEvent::Type::PointerDown || e.type == PlatformEvent::Type::Key ||
        e.type == PlatformEvent::Type::Text) {
        lastInput_ = Now();
        if (onInput_) onInput_();
    }
    queue_.push_back(std::move(e));
}

void WebWindow::Pointer(PlatformEvent::Type type, double clientX, double clientY) {
    // Hover moves are dropped. Because releases are watched on the whole page, one whose press
    // began outside the canvas arrives here too and is dropped below.
    if (type == PlatformEvent::Type::PointerMove && !pointerDown_) return;
    if (type == PlatformEvent::Type::PointerDown) pointerDown_ = true;
    if (type == PlatformEvent::Type::PointerUp || type == PlatformEvent::Type::PointerCancel) {
        if (!pointerDown_) return;
        pointerDown_ = false;
    }
    PlatformEvent ev;
    ev.type = type;
    ev.position = ToCanvas(canvas_, clientX, clientY, size_);
    Push(ev);
    // Push stamps only the press; this covers moves and releases, so a long drag does not fall to
    // the idle rate.
    lastInput_ = Now();
}

void WebWindow::Visibility(bool hidden, bool leaving) {
    // Leaving is handled once. If the tab was hidden before, hidden_ already matches and no second
    // Pause is queued, but the hidden callback below still runs again.
    if (leaving) {
        if (left_) return;
        left_ = true;
    }
    if (hidden != hidden_) {
        hidden_ = hidden;
        PlatformEvent ev;
        ev.type = hidden ? PlatformEvent::Type::Pause : PlatformEvent::Type::Resume;
        Push(ev);
        if (!hidden) diff_.Reset();  // the browser may have dropped the canvas's pixels meanwhile
    }
    // Comes after the push, so the step the loop takes in this callback finds Pause already in the
    // queue.
    if (hidden && onHidden_) onHidden_();
}

void WebWindow::SetTextInput(bool on, Rect area) {
    // The area is in canvas pixels and the page scales it: x 300 on a 1080 pixel canvas shown 360
    // wide lands at 100 CSS pixels. Each call with on set empties the field and focuses it again.
    TextField(canvas_, on ? 1 : 0, double(area.x), double(area.y), double(area.w), double(area.h));
}

void WebWindow::PollEvents(std::vector<PlatformEvent>& out) {
    // Appends in order of arrival and leaves what out already holds.
    for (PlatformEvent& e : queue_) out.push_back(std::move(e));
    queue_.clear();
}

void WebWindow::Present(const DrawList& list) {
    if (hidden_) return;
    const int w = int(size_.x), h = int(size_.y);
    // The buffer must match the canvas exactly, since PutBox computes its offsets from the same
    // width. The new buffer is all zeros, so the reset makes the next update cover everything.
    if (frame_.width != w || frame_.height != h) {
        frame_.width = w;
        frame_.height = h;
        frame_.rgba.assign(size_t(w) * size_t(h) * 4, 0);
        diff_.Reset();
    }
    const PixelRect region = diff_.Update(list, w, h);
    if (region.Empty()) return;
    for (const PixelRect& box : diff_.Boxes()) {
        if (box.Empty()) continue;
        // frame_ lives on between calls, so pixels outside the boxes stay from earlier pictures.
        // x1 and y1 are exclusive: a box from 10 to 74 is 64 wide.
        SoftwareRenderer::RenderRegion(list, RenderTarget::Of(frame_), box);
        PutBox(canvas_, frame_.rgba.data(), w, h, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    }
}

}  // namespace eng
