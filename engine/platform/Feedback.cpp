#include "engine/platform/Feedback.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

template <class I, class D>
std::unique_ptr<I>& Slot() {
    static std::unique_ptr<I> s = std::make_unique<D>();
    return s;
}

bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

void DesktopToast::Show(std::string_view text) {
    Log::Info("Toast", text);
    if (overlay_) overlay_(std::string(text));
}

std::string DesktopShareSheet::Share(const std::vector<uint8_t>& bytes, std::string_view fileName, std::string_view text) {
    if (!PlainName(fileName)) {
        Log::Warn("Share", "refused share file name \"" + std::string(fileName) + "\"");
        return {};
    }
    std::string dir = DataDir() + "/share";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = dir + "/" + std::string(fileName);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        Log::Error("Share", "cannot write " + path);
        return {};
    }
    Log::Info("Share", "shared " + path + " (" + std::to_string(bytes.size()) + " bytes) with text \"" +
                           std::string(text) + "\"");
    return path;
}

IToast& Toast() { return *Slot<IToast, DesktopToast>(); }
IHaptics& Haptics() { return *Slot<IHaptics, DesktopHaptics>(); }
IShareSheet& ShareSheet() { return *Slot<IShareSheet, DesktopShareSheet>(); }
void SetToast(std::unique_ptr<IToast> t) { Slot<IToast, DesktopToast>() = t ? std::move(t) : std::make_unique<DesktopToast>(); }
void SetHaptics(std::unique_ptr<IHaptics> h) {
    Slot<IHaptics, DesktopHaptics>() = h ? std::move(h) : std::make_unique<DesktopHaptics>();
}
void SetShareSheet(std::unique_ptr<IShareSheet> s) {
    Slot<IShareSheet, DesktopShareSheet>() = s ? std::move(s) : std::make_unique<DesktopShareSheet>();
}

}  // namespace eng
