#include "engine/base/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

std::mutex g_mutex;
std::string g_dataDir;
std::string g_configDir;
std::string g_cacheDir;
std::string g_stateDir;

std::string XdgDir(const char* var, const char* fallbackUnderHome) {
    const char* xdg = std::getenv(var);
    const std::string product = ProductName();
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/" + product;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/" + fallbackUnderHome + "/" + product;
    return std::filesystem::temp_directory_path().string() + "/" + product;
}

std::string Ensure(std::string& slot, const char* var, const char* fallback) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (slot.empty()) slot = XdgDir(var, fallback);
    std::error_code ec;
    std::filesystem::create_directories(slot, ec);
    if (ec) Log::Error("DataDir", "cannot create " + slot + ": " + ec.message());
    return slot;
}

std::string Trim(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string DataDirPath() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_dataDir.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : g_dataDir;
}

std::string DataDir() { return Ensure(g_dataDir, "XDG_DATA_HOME", ".local/share"); }
std::string ConfigDir() { return Ensure(g_configDir, "XDG_CONFIG_HOME", ".config"); }
std::string StateDir() { return Ensure(g_stateDir, "XDG_STATE_HOME", ".local/state"); }

std::string CacheDir() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_cacheDir.empty()) g_cacheDir = XdgDir("XDG_CACHE_HOME", ".cache");
    return g_cacheDir;
}

void SetCacheDir(std::string path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cacheDir = Trim(std::move(path));
}

void SetDataDir(std::string path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_dataDir = Trim(std::move(path));
}

void SetStateDir(std::string path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stateDir = Trim(std::move(path));
}

void SetConfigDir(std::string path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_configDir = Trim(std::move(path));
}

}  // namespace eng
