#pragma once
// Keeps its label translated: whenever code puts a new (English) text on the label, the next frame
// shows its translation. Setting the translated text again changes nothing. The English text is kept, so
// when the player picks another language the label shows the new translation on the next frame.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class DynLocaliztion : public eng::Component {
public:
    eng::Handle<eng::Text> text;
    // The last text seen on the label (after translation).
    std::string nowText;
    // The text code put on the label, before translation.
    std::string source;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Translate();
    unsigned language_ = 0;
    uint64_t seenChanges_ = ~uint64_t{0};
};
