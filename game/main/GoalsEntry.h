#pragma once
// The goals' entry into the main scene: the runner's `city` verb, the goals' state dump and restart
// reset, and their scene hook. Running it again replaces the earlier registration.
void RegisterGoalsFeature();
