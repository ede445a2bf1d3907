#pragma once
// Debug mode and the tuning values it may override; the channel holder; the device key store and toast.
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/TSingleton.h"

class DebugHelper : public TSingleton<DebugHelper> {
    friend class TSingleton<DebugHelper>;

public:
    static constexpr const char* DEBUG_STATE = "DEBUG_STATE";
    static constexpr const char* DEBUG_STATE_HOME_NEW_UI = "DEBUG_STATE_HOME_NEW_UI";

    // True when "DEBUG_STATE" exists and is 1; setting it writes the key.
    bool isDebug() const;
    void setIsDebug(bool value);
    bool IsHomeNewUI() const;
    void setIsHomeNewUI(bool value);

    int32_t getLimitLevel12() const { return Tuned(12, mLimitLevel12); }
    int32_t getLimitLevel10() const { return Tuned(10, mLimitLevel10); }
    int32_t getLessThan5() const { return Tuned(5, mLessThan5); }
    int32_t getLessThan3() const { return Tuned(3, mLessThan3); }
    int32_t getLessThan6() const { return Tuned(6, mLessThan6); }
    int32_t getLessThan7() const { return Tuned(7, mLessThan7); }
    int32_t getWatchVideoCount() const;

    void init() {}

    int32_t mLimitLevel12 = 0;
    int32_t mLimitLevel10 = 0;
    int32_t mLessThan5 = 0;
    int32_t mLessThan3 = 0;
    int32_t mLessThan6 = 0;
    int32_t mLessThan7 = 0;
    int32_t mWatchVideoCount = 0;

private:
    DebugHelper() = default;
    int32_t Tuned(int32_t fallback, int32_t overrideValue) const;
};

class ChannelManager : public TSingleton<ChannelManager> {
    friend class TSingleton<ChannelManager>;

public:
    void Init() {}
    bool IsGDT = false;

private:
    ChannelManager() = default;
};

class NativeSample : public TSingleton<NativeSample> {
    friend class TSingleton<NativeSample>;

public:
    // The device key store and the native device id are not available on this platform.
    std::optional<std::string> getKeyChainInDevice(const std::string& key) const;
    bool setKeyChainInDevice(const std::string& key, const std::string& value);
    std::optional<std::string> getNativeDeviceID() const { return std::nullopt; }
    // A short platform toast, through ServicesLinks (the log until a presenter is installed).
    void showNativeToast(const std::string& msg);

private:
    NativeSample() = default;
};
