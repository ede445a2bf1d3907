#include "engine/backends/headless/HeadlessWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

namespace eng {

HeadlessWindow::HeadlessWindow(int width, int height) {
    size_ = {float(std::max(1, width)), float(std::max(1, height))};
    safeArea_ = {0, 0, size_.x, size_.y};
    last_.width = int(size_.x);
    last_.height = int(size_.y);
}

void HeadlessWindow::PollEvents(std::vector<PlatformEvent>& out) {
    while (!queue_.empty()) {
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
}

void HeadlessWindow::Present(const DrawList& list) {
    // Copy assignment keeps the vector's capacity, so steady frames do not allocate.
    last_.cmds = list.cmds;
    last_.clearColor = list.clearColor;
    last_.width = list.width > 0 ? list.width : int(size_.x);
    last_.height = list.height > 0 ? list.height : int(size_.y);
    ++frames_;
}

void HeadlessWindow::WaitUntil(double t) {
    if (std::isfinite(t) && t > now_) now_ = t;
}

void HeadlessWindow::AdvanceTime(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) now_ += seconds;
}

void HeadlessWindow::Push(PlatformEvent event) { queue_.push_back(std::move(event)); }

void HeadlessWindow::PushPointer(PlatformEvent::Type type, Vec2 position) {
    PlatformEvent e;
    e.type = type;
    e.position = position;
    Push(std::move(e));
}

void HeadlessWindow::PushText(std::string utf8) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Text;
    e.text = std::move(utf8);
    Push(std::move(e));
}

void HeadlessWindow::SetSize(int width, int height) {
    size_ = {float(std::max(1, width)), float(std::max(1, height))};
    safeArea_ = {0, 0, size_.x, size_.y};
    PlatformEvent e;
    e.type = PlatformEvent::Type::Resized;
    e.size = size_;
    Push(std::move(e));
}

void HeadlessWindow::SetMinimised(bool minimised) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    PlatformEvent e;
    e.type = minimised ? PlatformEvent::Type::Pause : PlatformEvent::Type::Resume;
    Push(std::move(e));
}

const Image& HeadlessWindow::RenderLastFrame() {
    renderer_.Render(last_, shot_);
    return shot_;
}

bool HeadlessWindow::Screenshot(const std::string& path) {
    if (frames_ == 0) {
        Log::Warn("Headless", "screenshot " + path + " skipped: no frame presented yet");
        return false;
    }
    bool ok = WritePng(RenderLastFrame(), path);
    if (ok) Log::Info("Headless", "screenshot written: " + path);
    return ok;
}

}  // namespace eng
