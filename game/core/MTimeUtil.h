#pragma once
// Countdown texts from a number of whole seconds (negative counts as 0).
#include <cstdint>
#include <string>

class MTimeUtil {
public:
    // "1h 2m" from an hour on, else "2m 5s".
    static std::string FormatTwoWithUnit(int64_t s);
    // "1:05" below an hour, else "1:01:05".
    static std::string FormatTwoWithoutUnit(int64_t s);
    // "01:01:05"; hours grow past two digits when they must.
    static std::string FormatTime(int64_t s);
};
