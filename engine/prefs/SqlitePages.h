#pragma once
// The page size of the game's small SQLite files. A commit writes every page it touched whole to the
// write-ahead log, and the game commits a few changed values every few seconds: at the usual 4 KiB a
// changed coin count costs 4 KiB, at 512 bytes it costs 512. The files stay small, so the deeper trees
// cost nothing worth measuring.
struct sqlite3;

namespace eng {

constexpr int kSmallPageSize = 512;

// Gives an open database (no other connection, no transaction open) the small page size: a new file at
// once; a file with other pages is rebuilt (VACUUM, which is atomic: a crash leaves the old file) and put
// back into WAL mode. False with nothing changed when that failed (logged under `tag`).
bool UseSmallPages(sqlite3* db, const char* tag, const char* what);

}  // namespace eng
