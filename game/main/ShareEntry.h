#pragma once
// The share cards' and the rating dialogs' entry into the main scene.
void RegisterShareFeature();
