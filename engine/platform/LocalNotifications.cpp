#include "engine/platform/LocalNotifications.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

void LocalNotifications::Schedule(LocalNotification n) {
    Cancel(n.id);
    Log::Info("Notifications", "planned #" + std::to_string(n.id) + " at " + std::to_string(n.fireAtMs));
    planned_.push_back(std::move(n));
}

void LocalNotifications::Cancel(int id) {
    std::erase_if(planned_, [id](const LocalNotification& n) { return n.id == id; });
}

void LocalNotifications::CancelAll() { planned_.clear(); }

void LocalNotifications::Update(int64_t nowMs) {
    // Most frames nothing is due: answer without touching the list.
    if (std::none_of(planned_.begin(), planned_.end(), [nowMs](const LocalNotification& n) { return n.fireAtMs <= nowMs; }))
        return;
    std::vector<LocalNotification> due;
    auto it = std::stable_partition(planned_.begin(), planned_.end(),
                                    [nowMs](const LocalNotification& n) { return n.fireAtMs > nowMs; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(planned_.end()));
    planned_.erase(it, planned_.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireAtMs < b.fireAtMs; });
    for (const LocalNotification& n : due) {
        if (n.repeatMs > 0) {
            LocalNotification next = n;
            const int64_t missed = (nowMs - n.fireAtMs) / n.repeatMs + 1;
            next.fireAtMs = n.fireAtMs + missed * n.repeatMs;
            planned_.push_back(std::move(next));
        }
        shown_.push_back(n);
        if (show_) show_(n);  // may plan new notifications
    }
}

LocalNotifications& Notifications() {
    static LocalNotifications center;
    return center;
}

}  // namespace eng
