#include "engine/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "Window";

PlatformEvent Pointer(PlatformEvent::Type type, int x, int y) {
    PlatformEvent e;
    e.type = type;
    e.position = {float(x), float(y)};
    return e;
}

PlatformEvent Simple(PlatformEvent::Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create() {
    // Keep SDL from presenting the window surface through GL: on machines without a GPU that path costs
    // many times the CPU of our own rasteriser.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(kTag, std::string("no display available (") + SDL_GetError() + "); run with --headless");
        return nullptr;
    }
    int h = 720;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        h = int(std::lround(usable.h * 0.85));
        if (usable.w > 0 && h * 9 / 16 > usable.w) h = usable.w * 16 / 9;
    }
    h = std::max(h, 320);
    int w = h * 9 / 16;
    SDL_Window* win = SDL_CreateWindow(Identity().windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE);
    if (win == nullptr) {
        Log::Error(kTag, std::string("cannot create the window (") + SDL_GetError() + "); run with --headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(win, 180, 320);
    // SDL starts with text entry on; it is switched on only while an input field has the focus, so a
    // game key does not open the input method (or, on a phone, the on-screen keyboard).
    SDL_StopTextInput();

    const std::string size = std::to_string(w) + "x" + std::to_string(h) + ", driver " + SDL_GetCurrentVideoDriver();
    std::unique_ptr<SdlGpuPresenter> gpu;
    std::string why;
    std::string error;
    const RendererSetting setting = ParseRendererSetting(SDL_getenv("FINMERRY_RENDERER"));
    constexpr uint32_t kFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    if (setting == RendererSetting::Software) {
        why = "FINMERRY_RENDERER=software";
    } else if (setting == RendererSetting::Gpu) {
        gpu = SdlGpuPresenter::Create(win, kFlags, &error);
        why = gpu != nullptr ? "FINMERRY_RENDERER=gpu"
                             : "FINMERRY_RENDERER=gpu but the accelerated renderer failed: " + error;
    } else if (!HasGpuDevice()) {
        why = "auto: no GPU render node";
    } else {
        gpu = SdlGpuPresenter::Create(win, kFlags, &error);
        if (gpu == nullptr) {
            why = "auto: no accelerated renderer (" + error + ")";
        } else if (!gpu->Accelerated()) {
            why = "auto: SDL's renderer '" + gpu->Name() + "' is not accelerated";
            gpu.reset();
        } else if (IsSoftwareRasteriser(gpu->GlRenderer())) {
            why = "auto: GL runs on " + gpu->GlRenderer() + ", a software rasteriser";
            gpu.reset();
        } else {
            why = "auto: GPU found";
        }
    }
    if (gpu != nullptr) {
        std::string gl = gpu->GlRenderer().empty() ? "" : ", GL " + gpu->GlRenderer();
        Log::Info(kTag, "renderer: accelerated SDL renderer '" + gpu->Name() + "'" + gl +
                            (gpu->Premultiplied() ? ", premultiplied textures" : ", straight alpha") + " (" + why +
                            "; " + size + ")");
    } else {
        Log::Info(kTag, "renderer: software rasteriser drawing into the window surface, changed regions only (" +
                            why + "; " + size + ")");
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(win, std::move(gpu)));
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlGpuPresenter> gpu)
    : window_(window), gpu_(std::move(gpu)) {
    startCounter_ = SDL_GetPerformanceCounter();
    counterPeriod_ = 1.0 / double(SDL_GetPerformanceFrequency());
}

SdlWindow::~SdlWindow() {
    gpu_.reset();  // the renderer goes before its window
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

double SdlWindow::Now() const { return double(SDL_GetPerformanceCounter() - startCounter_) * counterPeriod_; }

Vec2 SdlWindow::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 SdlWindow::ScreenPosition() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {float(x), float(y)};
}

Rect SdlWindow::SafeArea() const {
    Vec2 s = Size();
    return {0, 0, s.x, s.y};
}

void SdlWindow::PollEvents(std::vector<PlatformEvent>& out) {
    // Pump once, then drain the whole queue. (SDL_PollEvent stops at the marker a previous wait left in the
    // queue, which would hold events back for a frame.)
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e, out);
}

void SdlWindow::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    auto cancelPointer = [&] {
        if (!pointerDown_) return;
        pointerDown_ = false;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        out.push_back(Pointer(T::PointerCancel, x, y));
    };
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(Simple(T::Quit));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || pointerDown_) break;  // one pointer
            pointerDown_ = true;
            out.push_back(Pointer(T::PointerDown, e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
            pointerDown_ = false;
            out.push_back(Pointer(T::PointerUp, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            out.push_back(Pointer(T::PointerMove, e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0) {
                PlatformEvent k = Simple(T::Key);
                k.key = SDL_GetKeyName(e.key.keysym.sym);
                if (!k.key.empty()) out.push_back(std::move(k));
            }
            break;
        case SDL_TEXTINPUT:
            if (e.text.text[0] != '\0') {
                PlatformEvent t = Simple(T::Text);
                t.text = e.text.text;
                out.push_back(std::move(t));
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!minimised_) {
                        cancelPointer();
                        minimised_ = true;
                        out.push_back(Simple(T::Pause));
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    needUpload_ = true;
                    if (gpu_ != nullptr) gpu_->Invalidate();
                    if (minimised_) {
                        minimised_ = false;
                        out.push_back(Simple(T::Resume));
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    cancelPointer();
                    out.push_back(Simple(T::FocusLost));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(Simple(T::FocusGained));
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    diff_.Reset();
                    if (gpu_ != nullptr) gpu_->Invalidate();
                    PlatformEvent r = Simple(T::Resized);
                    r.size = {float(e.window.data1), float(e.window.data2)};
                    out.push_back(std::move(r));
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlWindow::Present(const DrawList& list) {
    if (minimised_) return;
    if (gpu_ != nullptr) {
        gpu_->Present(list);
        return;
    }
    SDL_Surface* surf = SDL_GetWindowSurface(window_);  // re-fetched: a resize replaces it
    if (surf == nullptr) {
        Log::Warn(kTag, std::string("no window surface: ") + SDL_GetError());
        return;
    }
    if (surf != lastSurface_) {
        lastSurface_ = surf;
        diff_.Reset();
    }
    const PixelRect region = diff_.Update(list, surf->w, surf->h);
    if (region.Empty()) {
        // Same picture as last time: the surface still holds it.
        if (needUpload_) SDL_UpdateWindowSurface(window_);
        needUpload_ = false;
        return;
    }
    const uint32_t format = surf->format->format;
    const bool bgra = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    const bool rgba = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
    if (!bgra && !rgba && (frame_.width != surf->w || frame_.height != surf->h)) {
        frame_.width = surf->w;
        frame_.height = surf->h;
        frame_.rgba.assign(size_t(surf->w) * size_t(surf->h) * 4, 0);
    }
    // Only the changed boxes are drawn and sent to the screen.
    std::array<SDL_Rect, FrameDiff::kMaxBoxes> rects{};
    int count = 0;
    if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
    for (const PixelRect& box : diff_.Boxes()) {
        if (box.Empty() || count == int(rects.size())) continue;
        if (bgra || rgba) {
            RenderTarget target{static_cast<uint8_t*>(surf->pixels), surf->w, surf->h, size_t(surf->pitch), bgra};
            SoftwareRenderer::RenderRegion(list, target, box);
        } else {
            SoftwareRenderer::RenderRegion(list, RenderTarget::Of(frame_), box);
            const int bpp = surf->format->BytesPerPixel;
            const uint8_t* from = frame_.rgba.data() + (size_t(box.y0) * size_t(frame_.width) + size_t(box.x0)) * 4;
            uint8_t* to = static_cast<uint8_t*>(surf->pixels) + size_t(box.y0) * size_t(surf->pitch) +
                          size_t(box.x0) * size_t(bpp);
            SDL_ConvertPixels(box.x1 - box.x0, box.y1 - box.y0, SDL_PIXELFORMAT_RGBA32, from, frame_.width * 4,
                              format, to, surf->pitch);
        }
        rects[size_t(count++)] = SDL_Rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    }
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    if (needUpload_ || (region.x1 - region.x0 == surf->w && region.y1 - region.y0 == surf->h)) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), count);
    }
    needUpload_ = false;
}

void SdlWindow::SetTextInput(bool on, Rect area) {
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    SDL_Rect r{int(area.x), int(area.y), std::max(1, int(area.w)), std::max(1, int(area.h))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlWindow::WaitUntil(double deadline) {
    if (!std::isfinite(deadline)) return;
    for (;;) {
        double remaining = deadline - Now();
        if (remaining <= 0) return;
        int ms = std::max(1, int(std::ceil(remaining * 1000.0)));
        // Returns at once when an event is pending; the loop polls it next frame.
        if (SDL_WaitEventTimeout(nullptr, std::min(ms, 1000)) != 0) return;
    }
}

}  // namespace eng
