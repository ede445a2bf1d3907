#include "game/core/TimeUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/base/WallClock.h"
#include "game/core/NumberUtils.h"

namespace {
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::tm LocalTm(int64_t ms) {
    std::time_t t = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Local clock time on the day of `ms` shifted by dayOffset days, in ms. mktime normalises overflowing fields.
int64_t LocalClockTime(int64_t ms, int dayOffset, int hour, int min, int sec) {
    std::tm tm = LocalTm(ms);
    tm.tm_mday += dayOffset;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm)) * 1000;
}

int DayKey(const std::tm& tm) { return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday; }

bool ReadNumber(std::string_view text, size_t pos, size_t len, int& out) {
    if (pos + len > text.size()) return false;
    for (size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + pos, text.data() + pos + len, out);
    return true;
}
}  // namespace

int64_t TimeUtils::GetTimeStamp() { return eng::WallClock::NowMs(); }

int64_t TimeUtils::GetTimeStampInSeconds() {
    return static_cast<int64_t>(RoundHalfToEven(static_cast<double>(eng::WallClock::NowMs()) / 1000.0));
}

int64_t TimeUtils::GetTimeIntervalOfToday(int hour, int min, int sec) {
    int64_t now = eng::WallClock::NowMs();
    return LocalClockTime(now, 0, hour, min, sec) - now;
}

int64_t TimeUtils::GetTimeIntervalOfTomorrow(int hour, int min, int sec) {
    int64_t now = eng::WallClock::NowMs();
    return LocalClockTime(now, 1, hour, min, sec) - now;
}

bool TimeUtils::IsToday(int64_t dateTime) {
    return DayKey(LocalTm(dateTime)) == DayKey(LocalTm(eng::WallClock::NowMs()));
}

bool TimeUtils::IsYestodayOrLast(int64_t dateTime) {
    return DayKey(LocalTm(dateTime)) < DayKey(LocalTm(eng::WallClock::NowMs()));
}

// "yyyy-MM-dd HH:mm:ss" in local time into buf; the length written.
static int FormatStored(int64_t dateTime, char (&buf)[48]) {
    std::tm tm = LocalTm(dateTime);
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::clamp(n, 0, static_cast<int>(sizeof buf) - 1);
}

std::string TimeUtils::ToStoredText(int64_t dateTime) {
    char buf[48];
    return std::string(buf, static_cast<size_t>(FormatStored(dateTime, buf)));
}

std::optional<int64_t> TimeUtils::ParseStoredText(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss, exactly.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int y, mo, d, h, mi, s;
    if (!ReadNumber(text, 0, 4, y) || !ReadNumber(text, 5, 2, mo) || !ReadNumber(text, 8, 2, d) ||
        !ReadNumber(text, 11, 2, h) || !ReadNumber(text, 14, 2, mi) || !ReadNumber(text, 17, 2, s)) {
        return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // mktime rolls 02-30 over into March: such a day does not exist.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1 || tm.tm_year != y - 1900) return std::nullopt;
    return static_cast<int64_t>(t) * 1000;
}

// The first ten characters of the stored text, without making the long one (badges ask once a second).
std::string TimeUtils::DateText(int64_t dateTime) {
    char buf[48];
    return std::string(buf, static_cast<size_t>(std::min(FormatStored(dateTime, buf), 10)));
}

int64_t TimeUtils::StartOfDay(int64_t dateTime) { return LocalClockTime(dateTime, 0, 0, 0, 0); }
