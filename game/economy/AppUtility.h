#pragma once
// Small number helpers shared by every coin credit.
#include <cstdint>

class AppUtility {
public:
    // a + b, held at the int64 limits instead of wrapping (a negative b lowers a).
    static int64_t Plus(int64_t a, int64_t b);
    // a - b, held at the int64 limits instead of wrapping.
    static int64_t Minus(int64_t a, int64_t b);
};
