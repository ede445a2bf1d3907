#pragma once
// The services' narrow calls into the screens above them: the "video not ready" notice and the platform
// toast. game/main installs them; each has a plain answer until then, public so a handler can fall back.
#include <functional>
#include <string>

struct ServicesLinks {
    // A reward video cannot play (the ad manager's fail path, and screens whose video did not start).
    std::function<void()> videoNotReady;  // default: nothing
    std::function<void(const std::string&)> toast;  // a short platform toast; default: a log line

    void VideoNotReady() const {
        if (videoNotReady) videoNotReady();
    }
    void Toast(const std::string& text) const {
        if (toast) toast(text);
        else DefaultToast(text);
    }
    static void DefaultToast(const std::string& text);

    // The installed handlers (one set for the process).
    static ServicesLinks& Current();
    static void Reset() { Current() = ServicesLinks{}; }
};
