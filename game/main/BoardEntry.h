#pragma once
// The board's entry into the main scene: its script verbs, state dumps and restart reset, the mystery-box
// limits from the debug settings, and its scene hook. Running it again replaces the earlier registration.
void RegisterBoardFeature();
