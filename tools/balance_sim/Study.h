#pragma once
// One run of the balance study: a fresh game in its own data folder, played headless by one style of
// player for a stated length of the player's time, sampled once a minute.
//
// The styles:
//   active  looks at the board every second: merges at once, opens every chest, sells when the board is
//           full, buys from the quick-buy button whenever it can pay and a tank is free, and takes the
//           button's video offers (the desktop test ad, watched to its end);
//   casual  looks in every 5 minutes and does the same in one go, buying with coins only, no videos;
//           the game stays open on the table in between;
//   idle    starts the game once, then only comes back every 2 hours to collect the offline earnings;
//           the game is in the background in between.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

enum class PlayStyle { Active, Casual, Idle };

inline constexpr PlayStyle kAllStyles[] = {PlayStyle::Active, PlayStyle::Casual, PlayStyle::Idle};

const char* StyleName(PlayStyle style);
std::optional<PlayStyle> ParseStyle(std::string_view name);

struct RunSpec {
    PlayStyle style = PlayStyle::Active;
    uint64_t seed = 1;
    double minutes = 60;              // of the player's (wall-clock) time
    float frameTime = 1.0f / 60.0f;   // game seconds per frame
    std::string dataDir;              // an empty folder of its own
    int buttonTaps = 0;               // chest-button taps per look
    bool verbose = false;             // the game's log at info level
};

// The CSV columns, in order, without the line end.
const char* CsvHeader();

// The event CSV's columns: a level reached ("level", the level) or the second city opened ("city", its
// name), at the minute (with decimals) it was seen.
const char* EventsHeader();

// Plays the run. Writes one CSV row per minute (minute 0 to the end, no header) to `csv`, one row per event
// to `events` (no header) and a few lines of summary to `summary`; keeps `*progress` at the share of the run done (0 to 1). Answers 0, or 1 after
// saying on standard error what stopped it.
int PlayRun(const RunSpec& spec, std::FILE* csv, std::FILE* events, std::FILE* summary, volatile double* progress);
