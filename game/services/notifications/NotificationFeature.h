#pragma once
// Notifications in the main scene: the leave reminders and the router of tapped notifications on
// "/Canvas/NotificationPlanner", and the desktop delivery with its banner on the persistent
// "Notifications" node (made once). The settings screen's resident-bar switch calls NotificationUtils.
namespace eng {
class Node;
}

class NotificationFeature {
public:
    static constexpr const char* kHookName = "notifications";
    static constexpr const char* kPlannerNode = "NotificationPlanner";
    static void Register();
    static void AttachToMainScene(eng::Node* canvas);
};

inline void RegisterNotificationFeature() { NotificationFeature::Register(); }
