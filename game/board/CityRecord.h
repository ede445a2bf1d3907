#pragma once
// The stored form of a City: one JSON object with the members in the City's field order, an empty
// slot written as {"id":0,"isUnpacked":false,"type":0}, the two float32 minute counters as their
// shortest float32 text; invalid UTF-8 never reaches it (it holds numbers only). Reading never throws:
// a record that is not a JSON object is reported as not parsed; a member that is missing or of the
// wrong kind keeps the value of the fallback record.
#include <string>
#include <vector>

#include "game/board/City.h"

struct CityRecordResult {
    bool parsed = false;             // false: the text is not a JSON object at all
    bool isCity = false;             // parsed, and it has the board array a city record always has
    City city;                       // the record read (the fallback when not parsed)
    std::vector<std::string> notes;  // one line per repaired member, for the log
};

// What a stored number may be. Members outside their range are clamped to it (and noted).
struct CityLimits {
    int32_t lastHouseLevel = City::BUILDING_GOT_SIZE;  // discover, discoverRebuild, spawnLevel
    int32_t lastPlayerLevel = City::kMaxPlayerLevel;   // level, maxLevel
    int32_t maxRebuildCount = City::kMaxRebuildCount;
};

namespace CityRecord {

std::string ToJson(const City& city);
// `fallback` gives the value of every member the text lacks (normally a new city's record). Every number
// is checked against its range: levels 1..their last level, counters, experience and minute counters
// not below 0, `rebuildCount` 0..its bound; BuildingGot is cut to its 50 entries.
CityRecordResult FromJson(const std::string& text, City fallback, const CityLimits& limits = {});

}  // namespace CityRecord
