/*
 * Holds the one shared GoalsLinks object and the two fallback answers that need the board or the
 * log, used while no handler is installed.
 */
#include "game/goals/GoalsLinks.h"

#include "engine/base/Log.h"
#include "game/board/BoardLinks.h"

bool GoalsLinks::DefaultDoubleIncomeRunning() { return BoardLinks::IsDoubleCoin(); }

bool GoalsLinks::RequestRewardVideo(eng::Handle<eng::Button> button, std::function<void()> onReward) const {
    if (requestRewardVideo) return requestRewardVideo(button, std::move(onReward));
    eng::Log::Info("Goals", "no reward videos in this build; nothing plays");
    return false;
}

GoalsLinks& GoalsLinks::Current() {
    static GoalsLinks links;
    return links;
}
