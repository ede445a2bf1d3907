#include "engine/base/TimeText.h"

namespace eng {
namespace {

std::time_t Seconds(int64_t ms) {
    return static_cast<std::time_t>(ms / 1000 - ((ms % 1000 != 0) && ms < 0));
}

}  // namespace

std::tm LocalFields(int64_t epochMs) {
    const std::time_t t = Seconds(epochMs);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::tm UtcFields(int64_t epochMs) {
    const std::time_t t = Seconds(epochMs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

size_t FormatLocalTime(int64_t epochMs, const char* format, char* buf, size_t size) {
    const std::tm tm = LocalFields(epochMs);
    return std::strftime(buf, size, format, &tm);
}

std::string LocalTimeText(int64_t epochMs, const char* format) {
    char buf[64];
    return std::string(buf, FormatLocalTime(epochMs, format, buf, sizeof buf));
}

std::string UtcTimeText(int64_t epochMs, const char* format) {
    const std::tm tm = UtcFields(epochMs);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, format, &tm));
}

std::optional<int64_t> ParseLocalTime(const std::string& text, const char* format) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), format, &tm);
    if (end == nullptr || *end != '\0') return std::nullopt;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(t) * 1000;
}

std::optional<int64_t> LocalFieldsToMs(int year, int month, int day, int hour, int minute, int second,
                                       bool exactDay) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    if (exactDay && (tm.tm_mday != day || tm.tm_mon != month - 1 || tm.tm_year != year - 1900)) return std::nullopt;
    return static_cast<int64_t>(t) * 1000;
}

}  // namespace eng
