#include "app/InstallLayout.h"

#include <filesystem>
#include <system_error>

#ifndef FINMERRY_VERSION
#define FINMERRY_VERSION "unknown"
#endif

namespace fs = std::filesystem;

std::optional<std::string> InstalledAssetDirFor(const std::string& exe) {
    std::error_code ec;
    const fs::path assets = fs::path(exe).parent_path().parent_path() / "share" / "finmerry" / "assets";
    if (!fs::is_directory(assets / "CSV", ec)) return std::nullopt;
    const fs::path full = fs::weakly_canonical(assets, ec);
    return (ec ? assets : full).string();
}

std::optional<std::string> InstalledAssetDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return InstalledAssetDirFor(exe.string());
}

const char* GameVersion() { return FINMERRY_VERSION; }
