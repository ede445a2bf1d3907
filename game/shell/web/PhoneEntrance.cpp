/*
 * Builds the phone-lottery button and sends its taps to WebLinks. Attach is the entry for the main
 * scene: it reuses an existing button or calls Build, then places the new one beneath the launch
 * screen. The button starts hidden and something else has to activate it.
 */
#include "game/shell/web/PhoneEntrance.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ShellUi.h"
#include "game/shell/web/WebLinks.h"

void PhoneEntrance::OnClick() {
    WebLinks::Current().OpenPhonePage("entrance");
}

eng::Node* PhoneEntrance::Attach(eng::Node* canvas) {
    // Makes repeated calls harmless: the existing button is returned as it is, with its place and
    // visibility unchanged.
    if (eng::Node* phone = canvas->Find(kNodeName)) return phone;
    eng::Node* phone = Build(canvas);
    // Under the launch screen, which stays the canvas's last child.
    if (eng::Node* launch = canvas->Find("LaunchPage")) phone->SetSiblingIndex(launch->GetSiblingIndex());
    return phone;
}

eng::Node* PhoneEntrance::Build(eng::Node* parent) {
    eng::Button* b = ShellUi::Button(parent, kNodeName, "Sprites/UI/gift", {84, 84}, {});
    eng::Node* n = b->node();
    // Anchors and pivot at zero measure from the parent's upper left corner, so the 84 x 84 icon
    // covers x 20 to 104 and y 172 to 256.
    n->anchorMin = n->anchorMax = {0, 0};
    n->pivot = {0, 0};
    n->anchoredPosition = {20, 172};
    // A dark tag over the icon's foot, like the goal icons' names.
    eng::Node* tag = ShellUi::Image(n, "Tag", "", {124, 28}, {0, 34}, eng::Color{0.12f, 0.18f, 0.3f, 0.9f})->node();
    ShellUi::Label(tag, "Title", "Lucky Phone", {124, 28}, {}, 18, eng::TextAlign::Center, eng::Color::White())
        ->style.bold = true;
    PhoneEntrance* entrance = n->AddComponent<PhoneEntrance>();
    // The listener holds a handle, so a click that comes after the component is gone does nothing.
    eng::Handle<PhoneEntrance> h(entrance);
    b->onClick.AddListener([h] {
        if (PhoneEntrance* e = h.Get()) e->OnClick();
    });
    n->SetActive(false);
    return n;
}
