#pragma once
// Wall-clock helpers for cooldowns, boosts and daily resets. "Now" is eng::WallClock, so tests and the
// headless runner move it by hand. A date-time is a millisecond time stamp since 1970-01-01 00:00 UTC;
// the calendar (today, clock times, stored texts) is the device's local time zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeUtils {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t GetTimeStamp();
    // Seconds since 1970-01-01 00:00 UTC, rounded to the nearest, halves to even.
    static int64_t GetTimeStampInSeconds();
    // Milliseconds from now until today at that local clock time (negative once it has passed).
    static int64_t GetTimeIntervalOfToday(int hour, int min, int sec);
    // Milliseconds from now until tomorrow at that local clock time.
    static int64_t GetTimeIntervalOfTomorrow(int hour, int min, int sec);
    // The date-time of a millisecond time stamp (the stamp itself: date-times are stamps here).
    static int64_t GetDateTimeWithTS(int64_t ts) { return ts; }
    // Same local calendar day as now.
    static bool IsToday(int64_t dateTime);
    // The local calendar day of dateTime is before today's.
    static bool IsYestodayOrLast(int64_t dateTime);

    // The text form in which date-times are stored (end times, stop times): local "yyyy-MM-dd HH:mm:ss".
    // Milliseconds are dropped.
    static std::string ToStoredText(int64_t dateTime);
    // The date-time of a stored text; none when the text is not a valid date-time in that form.
    static std::optional<int64_t> ParseStoredText(std::string_view text);
    // UTC "yyyy-MM-ddTHH:mm:ssZ" (save files).
    static std::string UtcIsoText(int64_t dateTime);
    // Local "yyyyMMdd-HHmmss", for the names of kept copies of a file.
    static std::string StampText(int64_t dateTime);
    // Local calendar day as "yyyy-MM-dd"; days compare correctly as text.
    static std::string DateText(int64_t dateTime);
    // Local midnight starting the day of dateTime.
    static int64_t StartOfDay(int64_t dateTime);
};
