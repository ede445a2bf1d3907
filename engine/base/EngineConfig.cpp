#include "engine/base/EngineConfig.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace eng {
namespace {

std::mutex g_mutex;
EngineConfig g_config;

}  // namespace

void Configure(EngineConfig config) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_config = std::move(config);
}

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

EngineConfig Config() {
    EngineConfig c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        c = g_config;
    }
    if (c.productName.empty()) {
        c.productName = std::filesystem::path(ExecutablePath()).filename().string();
        if (c.productName.empty()) c.productName = "app";
    }
    if (c.windowTitle.empty()) c.windowTitle = c.productName;
    if (c.webViewHelper.empty()) c.webViewHelper = c.productName + "-webview";
    return c;
}

std::string ProductName() { return Config().productName; }

}  // namespace eng
