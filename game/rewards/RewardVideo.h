#pragma once
// One reward-video request on behalf of a reward screen. The button that asked is inert from the tap
// until the request ends (the video closed or could not play), so a second tap cannot start a second
// request; the reward is paid at most once per request, also when the SDK reports it after the close.
// A video that cannot play pays nothing; the ad manager shows the "video not ready" notice.
#include <functional>

#include "engine/scene/Handle.h"

namespace eng {
class Button;
}

class RewardVideo {
public:
    struct Callbacks {
        std::function<void()> onReward;   // at most once
        std::function<void()> onClosed;   // the video closed (rewarded or not)
        std::function<void()> onFailed;   // no video played
    };

    // False when nothing was asked (a video is already on screen): no callback will run and the
    // button keeps its state.
    static bool Request(eng::Handle<eng::Button> button, Callbacks callbacks);
};
