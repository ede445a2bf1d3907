#pragma once
// The browser's own storage under the data folder. The page mounts the data folder on IndexedDB (Emscripten's
// IDBFS) and reads it back before the game starts; files written there live in memory until Persist() copies
// them to IndexedDB. A copy runs at a time; a Persist() asked for meanwhile runs when it ends.
// When the browser refuses the storage (private browsing, no quota) the page says so and Refused() answers
// the reason: the stores then fail their flushes, as on a data folder that cannot be written.
#include <string>

namespace eng::WebStorage {

// Asks for the data folder to be copied to IndexedDB.
void Persist();
// Why the browser does not keep the data; empty while it does.
std::string Refused();
// Number of copies to IndexedDB that finished (tests and the figures).
int PersistedCount();

}  // namespace eng::WebStorage
