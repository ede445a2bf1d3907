#pragma once
// Opens the screen a tapped notification points at: "task", "achievement", "puzzle" (the phone page from a
// reminder) and "notification" (the phone page from the resident bar). A remote push starts the flop-card
// game through the flop screen's route when its switch ("has_card_game") is on.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

struct EventArgs;

class AndroidNotification : public eng::Component {
public:
    // False for a type the game does not know.
    static bool RouteByLocalNotification(std::string_view type);
    static void RouteByRemoteNotification();
    void HandleNotification(const std::string&) {}

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLaunchPageFinish(void*, EventArgs*) {}
};
