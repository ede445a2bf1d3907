#pragma once
// Small device feedback services: the short toast, haptic taps and the share sheet. Desktop versions log
// (the toast also reaches an on-screen overlay through a callback); the recording doubles keep every call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class IToast {
public:
    virtual ~IToast() = default;
    virtual void Show(std::string_view text) = 0;
};

enum class HapticKind : uint8_t { Light, Medium, Heavy };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Vibrate(HapticKind kind) = 0;
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    // Stores the picture under the data folder's "share" folder and offers it with the text. Returns the
    // written path, empty on failure. `fileName` is a plain name; folders in it are refused.
    virtual std::string Share(const std::vector<uint8_t>& bytes, std::string_view fileName, std::string_view text) = 0;
};

class DesktopToast final : public IToast {
public:
    void Show(std::string_view text) override;
    // The overlay that draws toasts while the game runs.
    void SetOverlay(std::function<void(const std::string&)> overlay) { overlay_ = std::move(overlay); }

private:
    std::function<void(const std::string&)> overlay_;
};

class DesktopHaptics final : public IHaptics {
public:
    void Vibrate(HapticKind) override {}  // desktops have nothing to shake
};

class DesktopShareSheet final : public IShareSheet {
public:
    std::string Share(const std::vector<uint8_t>& bytes, std::string_view fileName, std::string_view text) override;
};

class RecordingToast final : public IToast {
public:
    void Show(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

class RecordingHaptics final : public IHaptics {
public:
    void Vibrate(HapticKind kind) override { calls.push_back(kind); }
    std::vector<HapticKind> calls;
};

class RecordingShareSheet final : public IShareSheet {
public:
    struct Shared {
        std::vector<uint8_t> bytes;
        std::string fileName, text;
    };
    std::string Share(const std::vector<uint8_t>& bytes, std::string_view fileName, std::string_view text) override {
        shared.push_back({bytes, std::string(fileName), std::string(text)});
        return "share/" + std::string(fileName);
    }
    std::vector<Shared> shared;
};

IToast& Toast();
IHaptics& Haptics();
IShareSheet& ShareSheet();
void SetToast(std::unique_ptr<IToast> toast);
void SetHaptics(std::unique_ptr<IHaptics> haptics);
void SetShareSheet(std::unique_ptr<IShareSheet> sheet);

}  // namespace eng
