#pragma once
// Reminders planned when the player leaves the app. Each text has an id of its own, so planning again
// replaces the earlier plan instead of adding to it; a clock time that has already passed today is planned
// for tomorrow. Coming back cancels these reminders (the daily sign-in reminder stays).
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

class Notification : public eng::Component {
public:
    static constexpr int kFirstLeaveId = 1001;  // the seven leave reminders use 1001..1007
    static constexpr int kLeaveCount = 7;

    void OnApplicationPause(bool paused) override;

    // Plans all seven leave reminders from now.
    static void PlanLeaveReminders();

    // Planning forms: today at hour:00, today at hour:min (tomorrow once passed), or at a given time.
    static void NotificationMessage(int id, const std::string& message, int hour, bool isRepeatDay);
    static void NotificationMessage(int id, const std::string& message, int hour, int min, bool isRepeatDay);
    static void NotificationMessage(int id, const std::string& message, int64_t atMs, bool isRepeatDay);
    // Removes the planned leave reminders.
    static void ClearNotification();
    // Local time in ms of today at hour:min, or tomorrow when that is not after now.
    static int64_t NextClockTime(int hour, int min);
};
