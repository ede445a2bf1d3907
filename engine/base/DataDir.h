#pragma once
// Where the player's data and the user's settings live. Linux: $XDG_DATA_HOME/<product> (else
// ~/.local/share/<product>) and $XDG_CONFIG_HOME/<product> (else ~/.config/<product>), the product's name
// coming from AppIdentity. The app's --data-dir flag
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
// What the program keeps about its own runs (the daily log): $XDG_STATE_HOME/<product>, else
// ~/.local/state/<product>. Created on first use; --data-dir does not move it.
std::string StateDir();
void SetStateDir(std::string path);
// What can be made again (rasterised pictures): $XDG_CACHE_HOME/<product>, else ~/.cache/<product>. Not
// created here: the cache creates what it writes.
std::string CacheDir();
void SetCacheDir(std::string path);

}  // namespace eng
