#pragma once
// The sushi game's entry into the main scene: its state dump and its scene hook. Running it again
// replaces the earlier registration.
void RegisterSushiFeature();
