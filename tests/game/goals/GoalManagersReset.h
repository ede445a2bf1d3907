#pragma once
// Ends the goal managers of a test as a restart does: their bus subscriptions first, then the singletons.
#include "game/goals/GoalsFeature.h"

namespace goalstest {

inline void ResetGoalManagers() { GoalsFeature::ResetManagers(); }

}  // namespace goalstest
