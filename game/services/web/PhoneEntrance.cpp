#include "game/services/web/PhoneEntrance.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "game/shell/ShellUi.h"

void PhoneEntrance::OnClick() {
    if (openPhonePage) openPhonePage("entrance");
    else eng::Log::Warn("PhoneEntrance", "no page host to open the lottery page");
}

eng::Node* PhoneEntrance::Build(eng::Node* parent) {
    eng::Button* b = ShellUi::Button(parent, kNodeName, "Sprites/UI/gift", {110, 110}, {}, "Lucky Phone", 22);
    eng::Node* n = b->node();
    n->anchorMin = n->anchorMax = {0, 0};
    n->pivot = {0, 0};
    n->anchoredPosition = {16, 190};
    PhoneEntrance* entrance = n->AddComponent<PhoneEntrance>();
    eng::Handle<PhoneEntrance> h(entrance);
    b->onClick.AddListener([h] {
        if (PhoneEntrance* e = h.Get()) e->OnClick();
    });
    n->SetActive(false);
    return n;
}
