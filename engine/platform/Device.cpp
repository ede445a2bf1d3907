#include "engine/platform/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenSsl.h"

namespace eng {
namespace {

constexpr const char* kTag = "Device";
constexpr const char* kIdFile = "device_id";

bool ValidId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewId() {
    unsigned char bytes[16];
    const OpenSslApi& ssl = OpenSsl();
    if (!ssl.ok || ssl.randBytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

std::unique_ptr<IDevice>& Slot() {
    static std::unique_ptr<IDevice> device = std::make_unique<DesktopDevice>();
    return device;
}

}  // namespace

std::string DesktopDevice::DeviceId() {
    if (!id_.empty()) return id_;
    const std::string path = DataDir() + "/" + kIdFile;
    {
        std::ifstream in(path);
        std::string stored;
        if (in && std::getline(in, stored) && ValidId(stored)) return id_ = stored;
        if (in) Log::Warn(kTag, "device id file is damaged; making a new id");
    }
    id_ = NewId();
    // Written beside and renamed into place so a crash never leaves half an id.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id_ << "\n";
        if (!out) Log::Error(kTag, "cannot write " + tmp);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) Log::Error(kTag, "cannot store the device id in " + path + ": " + ec.message());
    return id_;
}

std::string DesktopDevice::LocaleTag(const char* value) {
    if (value == nullptr || value[0] == '\0') return {};
    std::string v(value);
    v = v.substr(0, v.find_first_of(".@:"));
    if (v.empty() || v == "C" || v == "POSIX") return "en";
    return v;
}

std::string DesktopDevice::Language() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string tag = LocaleTag(std::getenv(var));
        if (!tag.empty()) return tag;
    }
    return "en";
}

Vec2 DesktopDevice::ScreenSize() {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayBounds(0, &r) == 0 && r.w > 0) return {float(r.w), float(r.h)};
    return {720, 1280};
}

float DesktopDevice::Dpi() {
    float ddpi = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96;
}

bool DesktopDevice::IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        bool inet = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
        up = inet && (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
}

IDevice& Device() { return *Slot(); }
void SetDevice(std::unique_ptr<IDevice> device) {
    Slot() = device ? std::move(device) : std::make_unique<DesktopDevice>();
}

}  // namespace eng
