#include "engine/base/Timings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

double Field(const std::string& report, const std::string& name) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(report, m, std::regex(name + " ([0-9.]+) ms"))) << report;
    return m.empty() ? -1 : std::stod(m[1]);
}

// The percentiles come from bins of 0.05 ms; a frame inside a bin must not make p99 read above the slowest
// frame ("p99 1.15 ms, max 1.12 ms").
TEST(TimingsTest, NoPercentileReadsAboveTheSlowestFrame) {
    eng::Timings::Enable(true);
    for (int i = 0; i < 200; ++i) eng::Timings::Frame(i % 2 == 0 ? 0.00041 : 0.00112);
    const std::string report = eng::Timings::FrameReport();
    eng::Timings::Enable(false);
    const double max = Field(report, "max");
    EXPECT_DOUBLE_EQ(max, 1.12);
    EXPECT_LE(Field(report, "p99"), max) << report;
    EXPECT_LE(Field(report, "p90"), max) << report;
    EXPECT_LE(Field(report, "p50"), 0.45) << report;  // the faster half still reads from its own bin
}

}  // namespace
