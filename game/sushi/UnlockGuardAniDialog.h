#pragma once
// The moment the sushi entry unlocks: a sushi shines in the middle of the screen, then flies into the
// entry button on the board, which grows in with it. The dialog removes itself when the flight ends.
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class UiImage;
}  // namespace eng

class UnlockGuardAniDialog : public SingletonDialog<UnlockGuardAniDialog> {
public:
    static constexpr const char* TypeName = "UnlockGuardAniDialog";
    static constexpr float kShineSeconds = 3;
    static constexpr float kFlyAfter = 1.5f;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr float kFlySeconds = 0.5f;

    eng::Handle<eng::Node> bgCanvasGroup, iconTrans, img_light, target;
    eng::Handle<eng::UiImage> img_icon;
    std::vector<eng::SpritePtr> icons;

    void Show();
    bool finished() const { return finished_; }

    void Start() override;
    static void BuildTemplate(eng::Node& root);

private:
    void FindTarget();
    bool finished_ = false;
};
