#pragma once
// Draws the short transient message over everything (above dialogs, guides and the test ad) for about
// two seconds, then fades it out. It never takes a touch. A newer toast replaces the one showing.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Engine;
class Node;
class Text;
}  // namespace eng

class ToastView : public eng::Component {
public:
    static constexpr const char* kRootName = "ToastCanvas";
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.25f;

    // Builds the toast layer once per engine (it survives scene loads) and routes the device toast to it.
    static ToastView* Install(eng::Engine& engine);

    void Show(const std::string& text);
    bool Showing() const { return left_ > 0; }

    void Update(float dt) override;
    void OnDestroy() override;

private:
    eng::Handle<eng::Node> panel_;
    eng::Handle<eng::Text> label_;
    float left_ = 0;
};
