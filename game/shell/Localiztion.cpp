#include "game/shell/Localiztion.h"

#include <string>

#include "engine/scene/Node.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"

void Localiztion::Awake() { Translate(); }

// A builder that adds the Text after this component still gets its label translated before it shows.
void Localiztion::Start() {
    if (!done_) Translate();
}

void Localiztion::Update(float /*dt*/) {
    if (done_ && language_ != LanguageSData::Changes()) Translate();
}

void Localiztion::Translate() {
    if (!text) text = node()->GetComponent<eng::Text>();
    if (!text) return;
    if (!done_) source_ = text->text();
    language_ = LanguageSData::Changes();
    text->SetText(StaticDataManager::TranslateTitle(source_));
    done_ = true;
    if (eng::Component* group = layout.Get()) group->OnLayout();
}
