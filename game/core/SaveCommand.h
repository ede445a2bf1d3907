#pragma once
// `finmerry save export FILE [--data-dir DIR]` writes the player's preference store to FILE as a save file
// (game/core/SaveArchive.h); `finmerry save import FILE [--data-dir DIR]` checks FILE, keeps a copy of the
// current store beside it (prefs.sqlite3.before-import-<time>, a store file of its own) and replaces the
// store with the file's keys in one transaction.
//
// Neither runs while a game holds the data folder (its lock). An export is written to a temporary file in
// the target's folder and renamed into place, so FILE is either whole or untouched. An import that refuses
// the file (not JSON, cut short, a wrong checksum, an unknown type, a newer format) leaves the store as it
// was. Answers the exit code: 0 done, 1 refused or failed (one line on `err` says why), 2 a bad command line.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// argv as main received it; everything up to and including the word "save" is skipped. Quietens the log.
int RunSaveCommand(int argc, char** argv, std::string_view gameVersion);
// The words after "save".
int RunSaveCommand(const std::vector<std::string>& args, std::string_view gameVersion, std::ostream& out,
                   std::ostream& err);
