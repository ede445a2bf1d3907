#pragma once
// The save file: the player's whole preference store as one JSON document, to move a game to another
// machine or keep a copy of it (`finmerry save export|import`, game/core/SaveCommand.h).
//
//   {
//     "format": "finmerry-save",
//     "formatVersion": 1,
//     "gameVersion": "0.1.0",
//     "exportedAt": "2024-05-01T09:00:00Z",
//     "keys": [
//       {"key": "GAME_LANGUAGE", "type": "text", "value": "de"},
//       {"key": "SoundOn", "type": "int", "value": 1},
//       ...
//     ],
//     "sha256": "<64 hex digits>"
//   }
//
// Every key keeps its type: "int" (a 32-bit whole number), "float" (a number, or the text "inf", "-inf" or
// "nan"), "text" (UTF-8 in "value"; bytes that are not UTF-8 go Base64-encoded in "base64" instead). A key
// that is not UTF-8 is written as "keyBase64" in the same way. Keys are listed in sorted order.
//
// "sha256" is the SHA-256 of the rest of the document in its compact form, with the members of every
// object in sorted order (nlohmann::json's dump()), so the file may be re-indented but not edited.
// A reader refuses a format newer than its own before looking at anything else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace SaveArchive {

inline constexpr const char* kFormatName = "finmerry-save";
inline constexpr int kFormatVersion = 1;

// The document for these entries, pretty-printed, ending in a newline.
std::string Write(const std::vector<eng::PrefEntry>& entries, std::string_view gameVersion, int64_t exportedAtMs);

struct Contents {
    int formatVersion = 0;
    std::string gameVersion;
    std::string exportedAt;
    std::vector<eng::PrefEntry> entries;  // sorted by key, no key twice
};

// The checked contents of a save file; none when it is not one, is damaged or is of a newer format, with
// `error` saying which in words a player can act on.
std::optional<Contents> Read(std::string_view text, std::string& error);

}  // namespace SaveArchive
