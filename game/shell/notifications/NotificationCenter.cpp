/*
 * Feeds the wall clock to the notification service every frame and shows what it delivers as a
 * banner. Awake registers the callback that leads to Show, Show finds or builds the banner and
 * keeps the routing data, and a tap hands that data to AndroidNotification. There is one banner
 * and one route, so a newer notification replaces the one on show.
 */
#include "game/shell/notifications/NotificationCenter.h"

#include "engine/base/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/shell/notifications/AndroidNotification.h"
#include "game/shell/ShellUi.h"

void NotificationCenter::Awake() {
    // The callback holds a handle, not a raw pointer, so a call after this component is gone does
    // nothing.
    eng::Handle<NotificationCenter> self(this);
    eng::Notifications().SetShowCallback([self](const eng::LocalNotification& n) {
        if (NotificationCenter* c = self.Get()) c->Show(n);
    });
}

void NotificationCenter::OnDestroy() { eng::Notifications().SetShowCallback(nullptr); }

void NotificationCenter::Update(float dt) {
    eng::Notifications().Update(eng::WallClock::NowMs());
    // Time counts only while the banner is active, and Show sets it back to zero, so a replacing
    // notification gets its full four seconds.
    if (eng::Node* b = banner.Get(); b && b->activeSelf()) {
        shownFor += dt;
        if (shownFor >= kShowSeconds) b->SetActive(false);
    }
}

void NotificationCenter::Show(const eng::LocalNotification& n) {
    // The dialog canvas may be absent, or the banner may have been destroyed, so the lookup
    // repeats while the handle is empty. The tap listener is added only when a banner is picked
    // up, not on each Show, or one tap would route several times.
    if (!banner) {
        if (eng::Node* dialogs = engine().Find(kDialogCanvas)) {
            eng::Node* b = dialogs->Find(kBannerName);
            if (!b) b = BuildBanner(dialogs);
            banner = b;
            bodyText = b->Find("Body") ? b->Find("Body")->GetComponent<eng::Text>() : nullptr;
            if (eng::Button* button = b->GetComponent<eng::Button>()) {
                eng::Handle<NotificationCenter> self(this);
                button->onClick.AddListener([self] {
                    if (NotificationCenter* c = self.Get()) c->OnBannerTap();
                });
            }
        }
    }
    route = n.data;
    shownFor = 0;
    if (eng::Text* t = bodyText.Get()) t->SetText(n.body);
    if (eng::Node* b = banner.Get()) {
        b->SetActive(true);
        b->SetAsLastSibling();
    }
}

void NotificationCenter::OnBannerTap() {
    if (eng::Node* b = banner.Get()) b->SetActive(false);
    if (!route.empty()) AndroidNotification::RouteByLocalNotification(route);
}

eng::Node* NotificationCenter::BuildBanner(eng::Node* dialogCanvas) {
    eng::Button* button = ShellUi::Button(dialogCanvas, kBannerName, "Sprites/UI/panel", {680, 130}, {});
    eng::Node* n = button->node();
    // Anchor and pivot sit at the top centre and y grows downwards, so the banner hangs 24 units
    // below the top edge.
    n->anchorMin = n->anchorMax = {0.5f, 0};
    n->pivot = {0.5f, 0};
    n->anchoredPosition = {0, 24};
    ShellUi::Image(n, "Icon", "Sprites/UI/info", {72, 72}, {-280, 0});
    eng::Node* body = ShellUi::Child(n, "Body", {540, 110}, {40, 0});
    auto* text = body->AddComponent<eng::Text>();
    text->style.size = 26;
    text->style.align = eng::TextAlign::Left;
    text->color = eng::Color{0.16f, 0.22f, 0.42f, 1};
    n->SetActive(false);
    return n;
}
