#pragma once
// Local notifications planned by the game. On desktop they are kept in a list and, while the game runs,
// handed to a callback once their time has come (the game shows them as an in-game banner). Tests read the
// list. Times are wall-clock milliseconds (eng::WallClock).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    int64_t fireAtMs = 0;
    std::string data;  // routing data handed back when the notification is shown
    int64_t repeatMs = 0;  // > 0: shown again every repeatMs after its first time
};

class LocalNotifications {
public:
    // Plans (or re-plans, for an existing id) a notification.
    void Schedule(LocalNotification n);
    void Cancel(int id);
    void CancelAll();
    const std::vector<LocalNotification>& List() const { return planned_; }
    // Hands every due notification to the callback and drops it from the list; a repeating one is planned
    // again at its next time after now.
    void Update(int64_t nowMs);
    void SetShowCallback(std::function<void(const LocalNotification&)> show) { show_ = std::move(show); }
    const std::vector<LocalNotification>& Shown() const { return shown_; }

private:
    std::vector<LocalNotification> planned_;
    std::vector<LocalNotification> shown_;
    std::function<void(const LocalNotification&)> show_;
};

LocalNotifications& Notifications();

}  // namespace eng
