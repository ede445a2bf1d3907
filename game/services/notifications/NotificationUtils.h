#pragma once
// The daily sign-in reminder (09:33 every day from the day after the first start) and the resident
// notification bar.
#include <cstdint>
#include <string>

namespace NotificationKeys {
inline constexpr const char* ResidentNotification = "ResidentNotification";
inline constexpr const char* DailyCheckPushState = "daily_check_push_state";
inline constexpr const char* FirstActiveTime = "FirstActiveTime";
}  // namespace NotificationKeys

class NotificationUtils {
public:
    static constexpr int kDailySignId = 1100;
    static constexpr const char* kDailySignRoute = "puzzle";

    // Shows the resident bar when its A/B switch is on and the player has not turned it off.
    static void showNotification();
    static void dismissNotification();
    static bool IsResidentShown() { return residentShown_; }

    // Plans the daily sign-in reminder; without `force` only from the day after the first start.
    static void SetDailySignNotification(bool force);
    static void SetDailySignNotification(int64_t delayMs, int64_t intervalMs, const std::string& title,
                                         const std::string& message, const std::string& channel);
    static void CancelDailySignNotification();

private:
    static inline bool residentShown_ = false;
};
