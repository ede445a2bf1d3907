#pragma once
// Notifications in the main scene: the leave reminders and the router of tapped notifications on
// "/Canvas/NotificationPlanner", and the desktop delivery with its banner on the persistent
// "Notifications" node (made once). The settings screen's resident-bar switch calls NotificationUtils.
namespace eng {
class Node;
}

struct NotificationFeature {
    static constexpr const char* kHookName = "notifications";
    static constexpr const char* kPlannerNode = "NotificationPlanner";

    // game/main's notification entry adds this as a scene hook ("Canvas" root).
    static void Attach(eng::Node* canvas);
};

