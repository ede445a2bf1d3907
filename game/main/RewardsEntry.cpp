#include "game/main/RewardsEntry.h"

#include "game/main/MainSceneHooks.h"
#include "game/rewards/RewardsFeature.h"

void RegisterRewardsFeature() {
    RewardsFeature::Setup();
    MainSceneHooks::Add(RewardsFeature::kHookName, &RewardsFeature::Attach);
}
