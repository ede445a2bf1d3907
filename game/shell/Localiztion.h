#pragma once
// Translates its label when it is created: put it on a node that already has its Text with the English
// text. With a layout (a component whose OnLayout arranges its children, such as a layout group), that
// layout is rebuilt at once so its size follows the translated text. The English text is kept, and the
// label is translated again when the player picks another language.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class Localiztion : public eng::Component {
public:
    explicit Localiztion(eng::Component* layout = nullptr) : layout(layout) {}

    eng::Handle<eng::Component> layout;
    eng::Handle<eng::Text> text;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    void Translate();
    bool done_ = false;
    std::string source_;
    unsigned language_ = 0;
};
