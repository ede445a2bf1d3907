#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/core/NumberUtils.h"
#include "game/core/StringFormat.h"

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(NumberUtilsTest, FloatToInt64TruncatesAndSaturates) {
    struct Case {
        float in;
        int64_t out;
    };
    const Case cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0.15f * 100.0f, 15},
        {1e18f, 999999984306749440LL},       // exact float value
        {9.2233715e18f, 9223371487098961920LL},  // largest float below 2^63
        {9.223372e18f, kMax},                // 2^63
        {3e38f, kMax},
        {-9.223372e18f, kMin},               // -2^63 is exact
        {-3e38f, kMin},
        {std::numeric_limits<float>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingFloatToInt64(c.in), c.out) << c.in;
}

TEST(NumberUtilsTest, AddAndMulSaturate) {
    EXPECT_EQ(SaturatingAdd(kMax - 1, 5), kMax);
    EXPECT_EQ(SaturatingAdd(kMin + 1, -5), kMin);
    EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
    EXPECT_EQ(SaturatingMul(kMax / 2, 3), kMax);
    EXPECT_EQ(SaturatingMul(kMax / 2, -3), kMin);
    EXPECT_EQ(SaturatingMul(kMin, -1), kMax);
    EXPECT_EQ(SaturatingMul(-4, -5), 20);
}

TEST(NumberUtilsTest, RoundHalfToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},     {-2.5, -2}, {-3.5, -4},
                                               {2.4, 2},  {2.6, 3},   {-0.4, -0.0}, {1e20, 1e20},
                                               {4503599627370497.0, 4503599627370497.0}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfToEven(in), out) << in;
}

TEST(FloatToTextTest, ShortFormOfAFloat) {
    const std::pair<float, const char*> cases[] = {
        {0.15f * 100.0f, "15"}, {1.5f, "1.5"},  {0.1f, "0.1"},       {100.0f, "100"},   {-2.25f, "-2.25"},
        {1.0f / 3.0f, "0.3333333"}, {16777216.0f, "16777220"}, {0.0f, "0"},  {-0.0f, "0"},
        {1e20f, "1e+20"},        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(FloatToText(in), out) << in;
}

TEST(StringFormatTest, TableOfCases) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {StringFormat("{0}/{1}", 3, 10), "3/10"},
        {StringFormat("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {StringFormat("{0}:{1:00}", 1, 5), "1:05"},
        {StringFormat("{0}:{1:00}:{2:00}", 1, 1, 5), "1:01:05"},
        {StringFormat("{0:00}", 123), "123"},
        {StringFormat("{0:00}", -5), "-05"},
        {StringFormat("{0:00}", 4.5), "04"},  // halves to even
        {StringFormat("{0:0.0}", 1.25f), "1.2"},
        {StringFormat("{0:0.##}", 2.5), "2.5"},
        {StringFormat("{0:#,0}", 1234567), "1,234,567"},
        {StringFormat("{0:N0}", int64_t{-1234567}), "-1,234,567"},
        {StringFormat("{0:N0}", kMin), "-9,223,372,036,854,775,808"},
        {StringFormat("{0:N}", 1234.5), "1,234.50"},
        {StringFormat("{0:N1}", 999.96f), "1,000.0"},
        {StringFormat("{0:F2}", 0.15f * 100.0f), "15.00"},
        {StringFormat("{0:D3}", 7), "007"},
        {StringFormat("x{0}%", 0.15f * 100.0f), "x15%"},
        {StringFormat("{0}", 2.5), "2.5"},
        {StringFormat("{0} {1}", true, std::string("s")), "True s"},
        {StringFormat("{0,4}|{1,-3}|", 7, "ab"), "   7|ab |"},
        {StringFormat("{{0}} {0}", 1), "{0} 1"},
        {StringFormat("no holes"), "no holes"},
        {StringFormat("{0:00}", "text"), "text"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Texts come from translation tables: mistakes in them must show, not crash or vanish.
TEST(StringFormatTest, BadHolesStayInTheText) {
    const std::pair<std::string, const char*> cases[] = {
        {StringFormat("{1}/{0}", 3), "{1}/3"},
        {StringFormat("{0", 3), "{0"},
        {StringFormat("a}b", 3), "a}b"},
        {StringFormat("{x}", 3), "{x}"},
        {StringFormat("{}", 3), "{}"},
        {StringFormat("{-1}", 3), "{-1}"},
        {StringFormat("{0:Q}", 3), "{0:Q}"},
        {StringFormat("{0:D2}", 1.5), "{0:D2}"},
        {StringFormat("{0:N99}", 1.5), "{0:N99}"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
