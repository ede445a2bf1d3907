#include "game/shell/DynLocaliztion.h"

#include "engine/scene/Node.h"
#include "game/data/StaticDataManager.h"

void DynLocaliztion::Awake() {
    text = node()->GetComponent<eng::Text>();
    // The layout's own text is translated too, so the label never shows English for a frame.
    if (text) Translate();
}

void DynLocaliztion::Update(float /*dt*/) {
    if (!text) text = node()->GetComponent<eng::Text>();
    if (text && text->text() != nowText) Translate();
}

void DynLocaliztion::Translate() {
    text->SetText(StaticDataManager::TranslateTitle(text->text()));
    nowText = text->text();
}
