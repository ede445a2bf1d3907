#include "game/services/notifications/NotificationUtils.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/data/StaticDataManager.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr const char* kTag = "NotificationUtils";
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
}  // namespace

void NotificationUtils::showNotification() {
    if (!ABTestHelper::Instance().HasNotificationResident()) return;
    if (!PersistenDataHelper::ReadBool(NotificationKeys::ResidentNotification, true)) return;
    residentShown_ = true;
    UsageAnalytics::Record("Push_Bar_Show");
}

void NotificationUtils::dismissNotification() { residentShown_ = false; }

void NotificationUtils::SetDailySignNotification(bool force) {
    const std::string first = PersistenDataHelper::ReadString(NotificationKeys::FirstActiveTime, "");
    int64_t stamp = 0;
    auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), stamp);
    if (first.empty() || ec != std::errc() || end != first.data() + first.size() || stamp <= 0) {
        eng::Log::Info(kTag, "==> notification limit with no active");
        return;
    }
    const int64_t firstDay = TimeUtils::GetDateTimeWithTS(stamp);
    const bool allowed = !TimeUtils::IsToday(firstDay) && TimeUtils::IsYestodayOrLast(firstDay);
    if (!allowed && !force) {
        eng::Log::Info(kTag, "==> notification limit with 24h");
        return;
    }
    int64_t delay = TimeUtils::GetTimeIntervalOfToday(9, 33, 0);
    if (delay <= 0) delay = TimeUtils::GetTimeIntervalOfTomorrow(9, 33, 0);
    eng::Log::Info(kTag, "==> notification delay = " + std::to_string(delay));
    SetDailySignNotification(delay, kDayMs, "Finmerry",
                             StaticDataManager::TranslateTitle("Your daily check-in gift is waiting!"), "daily_sign");
}

void NotificationUtils::SetDailySignNotification(int64_t delayMs, int64_t intervalMs, const std::string& title,
                                                 const std::string& message, const std::string&) {
    eng::LocalNotification n;
    n.id = kDailySignId;
    n.title = title;
    n.body = message;
    n.fireAtMs = TimeUtils::GetTimeStamp() + delayMs;
    n.repeatMs = intervalMs;
    n.data = kDailySignRoute;
    eng::Notifications().Schedule(std::move(n));
}

void NotificationUtils::CancelDailySignNotification() { eng::Notifications().Cancel(kDailySignId); }

