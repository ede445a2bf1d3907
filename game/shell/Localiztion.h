#pragma once
// Translates its label once, when it is created: put it on a node that already has its Text with the
// English text. With a layout (a component whose OnLayout arranges its children, such as a layout group),
// that layout is rebuilt at once so its size follows the translated text.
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

private:
    void Translate();
    bool done_ = false;
};
