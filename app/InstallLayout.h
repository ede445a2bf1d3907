#pragma once
// Where an installed game keeps what it ships: `cmake --install` puts the executable in <prefix>/bin and
// the assets in <prefix>/share/finmerry/assets, so an installed copy finds them next to itself wherever
// the prefix is. A copy run from the build tree has no such folder and uses the source tree's assets.
#include <optional>
#include <string>

// The installed asset folder beside the running executable, if there is one (it holds the CSV tables).
std::optional<std::string> InstalledAssetDir();
// The same for an executable at `exe` (tests).
std::optional<std::string> InstalledAssetDirFor(const std::string& exe);

// The game's version, as `finmerry --version` prints it and save files record it.
const char* GameVersion();
