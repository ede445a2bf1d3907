#pragma once
// Times (milliseconds since 1970) as calendar fields and text, and local texts and calendar fields back to a time.
// One place for the localtime/gmtime/strftime/strptime/mktime dance that file names, stored texts, logs and the
// script runner's clock all need. A time is floored to its second.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace eng {

std::tm LocalFields(int64_t epochMs);
std::tm UtcFields(int64_t epochMs);

// The time in a strftime format ("%Y-%m-%d %H:%M:%S"), local or UTC. The buffer forms write into `buf`
// without allocating and answer the length (0 when it did not fit).
size_t FormatLocalTime(int64_t epochMs, const char* format, char* buf, size_t size);
std::string LocalTimeText(int64_t epochMs, const char* format);
std::string UtcTimeText(int64_t epochMs, const char* format);

// A whole text in a strptime format, read as local time; none when the format does not cover all of it
// or the system cannot represent the time.
std::optional<int64_t> ParseLocalTime(const std::string& text, const char* format);

// Local calendar fields (month 1 to 12) to a time, daylight saving as the system knows it. None when
// the system cannot represent it, or, with `exactDay`, when the day does not exist (02-30 would roll
// over into March).
std::optional<int64_t> LocalFieldsToMs(int year, int month, int day, int hour, int minute, int second,
                                       bool exactDay);

}  // namespace eng
