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
    eng::Text* label = text.Get();
    if (!label) {
        text = node()->GetComponent<eng::Text>();
        if (!(label = text.Get())) return;
    }
    if (label->changes() != seenChanges_ && label->text() != nowText) {
        source = label->text();
        Translate();
    } else if (language_ != LanguageSData::Changes()) {
        Translate();
    }
    seenChanges_ = label->changes();
    // Nothing more to do until the label's text or the language changes: both wake it.
    if (label->Watch(this)) Sleep();
}

void DynLocaliztion::OnDestroy() {
    if (eng::Text* label = text.Get()) label->Unwatch(this);
}

void DynLocaliztion::Translate() {
    language_ = LanguageSData::Changes();
    text->SetText(StaticDataManager::TranslateTitle(source));
    nowText = text->text();
}
