/*
 * Keeps one identity for the whole process behind a mutex and hands out copies, working out empty
 * fields at each read so the stored value stays as the app gave it.
 */
#include "engine/base/AppIdentity.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace eng {
namespace {

std::mutex g_mutex;
AppIdentity g_identity;

}  // namespace

void Configure(AppIdentity identity) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_identity = std::move(identity);
}

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

AppIdentity Identity() {
    AppIdentity c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        c = g_identity;
    }
    // The name is settled first because the others fall back to it: unset, under /usr/bin/mygame,
    // the title is mygame and the helper mygame-webview.
    if (c.productName.empty()) {
        c.productName = std::filesystem::path(ExecutablePath()).filename().string();
        if (c.productName.empty()) c.productName = "app";
    }
    if (c.windowTitle.empty()) c.windowTitle = c.productName;
    if (c.webViewHelper.empty()) c.webViewHelper = c.productName + "-webview";
    return c;
}

std::string ProductName() { return Identity().productName; }

}  // namespace eng
