#pragma once
// The rewards' entry into the main scene: their script verb and state dump, and their scene hook.
// Running it again replaces the earlier registration.
void RegisterRewardsFeature();
