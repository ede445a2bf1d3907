#pragma once
// Keeps its label translated: whenever code puts a new (English) text on the label, the next frame
// shows its translation. Setting the translated text again changes nothing.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class DynLocaliztion : public eng::Component {
public:
    eng::Handle<eng::Text> text;
    // The last text seen on the label (after translation).
    std::string nowText;

    void Awake() override;
    void Update(float dt) override;

private:
    void Translate();
};
