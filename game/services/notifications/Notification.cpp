#include "game/services/notifications/Notification.h"

#include "engine/base/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "game/core/TimeUtils.h"
#include "game/data/StaticDataManager.h"
#include "game/services/notifications/NotificationUtils.h"

namespace {
constexpr const char* kTag = "Notification";
constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
}  // namespace

void Notification::OnApplicationPause(bool paused) {
    if (paused) PlanLeaveReminders();
    else ClearNotification();
}

int64_t Notification::NextClockTime(int hour, int min) {
    const int64_t now = TimeUtils::GetTimeStamp();
    const int64_t today = TimeUtils::GetTimeIntervalOfToday(hour, min, 0);
    if (today > 0) return now + today;
    return now + TimeUtils::GetTimeIntervalOfTomorrow(hour, min, 0);
}

void Notification::NotificationMessage(int id, const std::string& message, int hour, bool isRepeatDay) {
    NotificationMessage(id, message, hour, 0, isRepeatDay);
}

void Notification::NotificationMessage(int id, const std::string& message, int hour, int min, bool isRepeatDay) {
    NotificationMessage(id, message, NextClockTime(hour, min), isRepeatDay);
}

void Notification::NotificationMessage(int id, const std::string& message, int64_t atMs, bool isRepeatDay) {
    eng::Log::Info(kTag, "NotificationMessage: " + message);
    eng::LocalNotification n;
    n.id = id;
    n.title = "Finmerry";
    n.body = message;
    n.fireAtMs = atMs;
    n.repeatMs = isRepeatDay ? kDay : 0;
    eng::Notifications().Schedule(std::move(n));
}

void Notification::ClearNotification() {
    for (int i = 0; i < kLeaveCount; ++i) eng::Notifications().Cancel(kFirstLeaveId + i);
}

void Notification::PlanLeaveReminders() {
    const std::string texts[kLeaveCount] = {
        StaticDataManager::TranslateTitle("Fish tank is full! Come to merge fishes soon!"),
        StaticDataManager::TranslateTitle("Good morning~Come to  merge fishes soon!"),
        StaticDataManager::TranslateTitle("Upgrade your fishes and get extra gift box!"),
        StaticDataManager::TranslateTitle("You have enough money to buy higher level fishes. Come and get it!"),
        StaticDataManager::TranslateTitle("Your revenue is full！Come and unlock more fishes！"),
        StaticDataManager::TranslateTitle("Hi! Your revenue have doubled!"),
        StaticDataManager::TranslateTitle("Hi! Remember to come back for your money!"),
    };
    const int64_t now = TimeUtils::GetTimeStamp();
    NotificationMessage(kFirstLeaveId + 0, texts[0], now + 10 * kMinute, false);
    NotificationMessage(kFirstLeaveId + 1, texts[1], 9, false);
    NotificationMessage(kFirstLeaveId + 2, texts[2], 12, 10, true);
    NotificationMessage(kFirstLeaveId + 3, texts[3], now + 2 * kHour, false);
    NotificationMessage(kFirstLeaveId + 4, texts[4], now + 8 * kHour, false);
    NotificationMessage(kFirstLeaveId + 5, texts[5], now + 24 * kHour, false);
    NotificationMessage(kFirstLeaveId + 6, texts[6], 18, 10, true);
    NotificationUtils::showNotification();
}
