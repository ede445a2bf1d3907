#pragma once
// The game's version, as `finmerry --version` prints it and save files record it. Where an installed game
// finds its assets and its web view helper is the engine's (Resources::DefaultRoot, FindWebViewHelper).

// The game's version.
const char* GameVersion();
