#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace eng {
namespace {

constexpr const char* kTag = "UrlOpener";

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The scheme only: page addresses and mail targets are deployment settings and stay out of the log.
std::string Scheme(std::string_view url) { return std::string(url.substr(0, url.find(':'))); }

std::unique_ptr<IUrlOpener>& Slot() {
    static std::unique_ptr<IUrlOpener> opener = std::make_unique<DesktopUrlOpener>();
    return opener;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 8192) return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else if (StartsWithNoCase(url, "mailto:")) return url.size() > 7;
    else return false;
    // A host must follow the slashes.
    return url.size() > rest && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool DesktopUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn(kTag, "refused to open an address that is not http, https or mailto");
        return false;
    }
    if (headless_) {
        Log::Info(kTag, "headless: would open a " + Scheme(url) + " link");
        return true;
    }
    if (!Spawn(std::string(url))) return false;
    Log::Info(kTag, "opening a " + Scheme(url) + " link");
    return true;
}

bool DesktopUrlOpener::OpenFolder(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (!p.is_absolute() || !std::filesystem::is_directory(p, ec)) {
        Log::Warn(kTag, "refused to open something that is not a folder");
        return false;
    }
    if (headless_) {
        Log::Info(kTag, "headless: would open the folder " + p.filename().string());
        return true;
    }
    return Spawn(p.string());
}

bool DesktopUrlOpener::Spawn(const std::string& value) {
    std::string arg = value;
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warn(kTag, "cannot start xdg-open (error " + std::to_string(rc) + ")");
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);  // reap it so no zombie stays behind
    }).detach();
    return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        refused.emplace_back(url);
        return false;
    }
    opened.emplace_back(url);
    return true;
}

bool RecordingUrlOpener::OpenFolder(std::string_view path) {
    folders.emplace_back(path);
    return true;
}

IUrlOpener& UrlOpener() { return *Slot(); }
void SetUrlOpener(std::unique_ptr<IUrlOpener> opener) {
    Slot() = opener ? std::move(opener) : std::make_unique<DesktopUrlOpener>();
}

}  // namespace eng
