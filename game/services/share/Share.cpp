#include "game/services/share/Share.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Feedback.h"
#include "engine/platform/UrlOpener.h"

namespace {
constexpr const char* kTag = "Share";
}

void Share::NativeShare(const std::string& text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    eng::ShareSheet().Share(bytes, "share.txt", text);
}

std::string Share::CityCode(std::string_view cityName) {
    std::string code(cityName);
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return code;
}

std::string Share::NativeShareImg(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::Log::Warn(kTag, "no card to share at " + std::filesystem::path(path).filename().string());
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string shared = eng::ShareSheet().Share(bytes, std::filesystem::path(path).filename().string(), SHARE_URL);
    if (shared.empty()) return {};
    eng::UrlOpener().OpenFolder(std::filesystem::path(shared).parent_path().string());
    return shared;
}
