#include "game/core/TimeUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/base/TimeText.h"
#include "engine/base/WallClock.h"
#include "game/core/NumberUtils.h"

namespace {
std::tm LocalTm(int64_t ms) { return eng::LocalFields(ms); }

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
    return static_cast<int>(eng::FormatLocalTime(dateTime, "%Y-%m-%d %H:%M:%S", buf, sizeof buf));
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
    // 02-30 does not exist (it would roll over into March).
    return eng::LocalFieldsToMs(y, mo, d, h, mi, s, /*exactDay=*/true);
}

std::string TimeUtils::UtcIsoText(int64_t dateTime) { return eng::UtcTimeText(dateTime, "%Y-%m-%dT%H:%M:%SZ"); }

std::string TimeUtils::StampText(int64_t dateTime) { return eng::LocalTimeText(dateTime, "%Y%m%d-%H%M%S"); }

// The first ten characters of the stored text, without making the long one (badges ask once a second).
std::string TimeUtils::DateText(int64_t dateTime) {
    char buf[48];
    return std::string(buf, static_cast<size_t>(std::min(FormatStored(dateTime, buf), 10)));
}

int64_t TimeUtils::StartOfDay(int64_t dateTime) { return LocalClockTime(dateTime, 0, 0, 0, 0); }
