#pragma once
// Delivers planned notifications while the game runs on a desktop: every frame the due ones are taken from
// eng::Notifications() and shown as a banner at the top of the screen for a few seconds; tapping it opens
// the screen the notification points at. Lives on the persistent "Notifications" node.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
struct LocalNotification;
}  // namespace eng

class NotificationCenter : public eng::Component {
public:
    static constexpr const char* kNodeName = "Notifications";
    static constexpr const char* kBannerName = "NotificationBanner";
    static constexpr const char* kDialogCanvas = "/DialogCanvas";
    static constexpr float kShowSeconds = 4.0f;

    eng::Handle<eng::Node> banner;
    eng::Handle<eng::Text> bodyText;
    std::string route;  // routing data of the banner on show
    float shownFor = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    void Show(const eng::LocalNotification& n);
    void OnBannerTap();

    // The banner under the dialog canvas (hidden).
    static eng::Node* BuildBanner(eng::Node* dialogCanvas);
};
