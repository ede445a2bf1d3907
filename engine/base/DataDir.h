#pragma once
// Where the player's data and the user's settings live. Linux: $XDG_DATA_HOME/finmerry (else
// ~/.local/share/finmerry) and $XDG_CONFIG_HOME/finmerry (else ~/.config/finmerry). The app's --data-dir flag
// overrides the data folder; tests point it at a temporary folder. Never the working directory.
#include <string>

namespace eng {

// Creates the folder on first use. Returns the path without a trailing slash.
std::string DataDir();
std::string ConfigDir();
// The data folder's path without creating it, for the tools that only read.
std::string DataDirPath();
void SetDataDir(std::string path);
void SetConfigDir(std::string path);
// What can be made again (rasterised pictures): $XDG_CACHE_HOME/finmerry, else ~/.cache/finmerry. Not
// created here: the cache creates what it writes.
std::string CacheDir();
void SetCacheDir(std::string path);

}  // namespace eng
