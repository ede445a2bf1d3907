#pragma once
// Facts about the device the game runs on. The desktop version keeps a random device id in the data folder
// (made once), reads the language from the locale variables and checks for a network interface.
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace eng {

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual std::string DeviceId() = 0;
    // Locale tag without encoding, e.g. "zh_CN", "en_US"; "en" when unset or "C".
    virtual std::string Language() = 0;
    virtual std::string AppVersion() = 0;
    virtual Vec2 ScreenSize() = 0;  // pixels
    virtual float Dpi() = 0;
    virtual bool IsReachable() = 0;  // some network is up
};

class DesktopDevice final : public IDevice {
public:
    std::string DeviceId() override;
    std::string Language() override;
    std::string AppVersion() override { return appVersion_; }
    Vec2 ScreenSize() override;
    float Dpi() override;
    bool IsReachable() override;

    void SetAppVersion(std::string v) { appVersion_ = std::move(v); }
    // Turns a locale value ("zh_CN.UTF-8@x") into the tag Language() returns.
    static std::string LocaleTag(const char* value);

private:
    std::string id_;
    std::string appVersion_ = "0.1.0";
};

// Scriptable double: every answer is a public field.
class FakeDevice final : public IDevice {
public:
    std::string deviceId = "test-device";
    std::string language = "en_US";
    std::string appVersion = "0.1.0";
    Vec2 screenSize{720, 1280};
    float dpi = 320;
    bool reachable = true;

    std::string DeviceId() override { return deviceId; }
    std::string Language() override { return language; }
    std::string AppVersion() override { return appVersion; }
    Vec2 ScreenSize() override { return screenSize; }
    float Dpi() override { return dpi; }
    bool IsReachable() override { return reachable; }
};

IDevice& Device();  // desktop device unless replaced
void SetDevice(std::unique_ptr<IDevice> device);

}  // namespace eng
