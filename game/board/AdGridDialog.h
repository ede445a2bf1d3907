#pragma once
// The offer to open the locked AD tank by watching a reward video. It opens on GridUpgradeClick (the AD
// tank's tap, the chest button on a full board, the no-tank tip); the tank opens only in the video's
// reward callback. When no video can play the ad manager shows the video-not-ready notice.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
}
struct EventArgs;

class ADUpgradeSlotDialog : public eng::Component {
public:
    static ADUpgradeSlotDialog* instance;
    static constexpr const char* kTemplate = "ADUpgradeSlotDialog";

    int32_t index = -1;               // the tank on offer
    eng::Handle<eng::Node> panel;     // shown and hidden; the node itself when unset

    void Awake() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool IsShowing() const;
    void OnVideoClick();
    // The reward of the video: opens the tank (also for a reward that arrives after the video closed).
    static void GrantReward();
    int rewardsGranted() const { return rewards_; }

    // Children "Panel" with "Title", "Content", "VideoBtn" and "CloseBtn".
    static void BuildTemplate(eng::Node& root);

private:
    void OnGridUpgradeClick(void* sender, EventArgs* args);
    eng::Node* Panel() const;
    int rewards_ = 0;
};
