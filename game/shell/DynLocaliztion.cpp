#include "game/shell/DynLocaliztion.h"

#include "engine/scene/Node.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"

void DynLocaliztion::Awake() {
    text = node()->GetComponent<eng::Text>();
    // The layout's own text is translated too, so the label never shows English for a frame.
    if (text) {
        source = text->text();
        Translate();
    }
}

void DynLocaliztion::Update(float /*dt*/) {
    if (!text) text = node()->GetComponent<eng::Text>();
    if (!text) return;
    if (text->changes() != seenChanges_ && text->text() != nowText) {
        source = text->text();
        Translate();
    } else if (language_ != LanguageSData::Changes()) {
        Translate();
    }
    seenChanges_ = text->changes();
}

void DynLocaliztion::Translate() {
    language_ = LanguageSData::Changes();
    text->SetText(StaticDataManager::TranslateTitle(source));
    nowText = text->text();
}
