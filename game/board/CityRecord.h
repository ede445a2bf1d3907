#pragma once
// The stored form of a City: one JSON object with the members in the City's field order, an empty
// slot written as {"id":0,"isUnpacked":false,"type":0}, the two float32 minute counters as their
// shortest float32 text. Reading never throws: a record that is not a JSON object is reported as not
// parsed; a member that is missing or of the wrong kind keeps the value of the fallback record.
#include <string>
#include <vector>

#include "game/board/City.h"

struct CityRecordResult {
    bool parsed = false;             // false: the text is not a JSON object at all
    City city;                       // the record read (the fallback when not parsed)
    std::vector<std::string> notes;  // one line per repaired member, for the log
};

namespace CityRecord {

std::string ToJson(const City& city);
// `fallback` gives the value of every member the text lacks (normally a new city's record).
CityRecordResult FromJson(const std::string& text, City fallback);

}  // namespace CityRecord
