#pragma once
// The first-run tutorial's entry into the main scene: its state dump, its steps' targets in the other
// features, and its scene hook. Running it again replaces the earlier registration.
void RegisterTutorialFeature();
