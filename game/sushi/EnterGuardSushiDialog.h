#pragma once
// The ready dialog of the sushi entry, opened by a tap on the entry while the cool-down runs: it shows
// the time left, and its video button plays a reward video that ends the cool-down and starts a game at
// once. Once the cool-down is over the same button simply starts the game.
#include <cstdint>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

class EnterGuardSushiDialog : public SingletonDialog<EnterGuardSushiDialog> {
public:
    static constexpr const char* TypeName = "EnterGuardSushiDialog";

    eng::Handle<eng::Text> text_coolDown;
    eng::Handle<eng::Node> btn_video, btn_close, img_video, text_ready, text_play;

    void Show();
    void OnClickVideo();
    void OnClickClose();
    // Ends the cool-down and enters (the video's reward).
    void EnterGuardSushi();
    int rewardsGranted() const { return rewards_; }

    void Update(float dt) override;
    static void BuildTemplate(eng::Node& root);

private:
    void Refresh();
    int64_t shownSeconds_ = -1;
    int rewards_ = 0;
    bool waitingForVideo_ = false;
};
