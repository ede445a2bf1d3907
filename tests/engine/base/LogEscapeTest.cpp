#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Outside input quoted in a log line (a table cell, a stored text, a reply) cannot drive the terminal or
// split the line.
TEST(LogEscape, ControlBytesReachNoSinkRaw) {
    std::vector<std::string> lines;
    eng::Log::SetStderrEnabled(false);
    const int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view tag, std::string_view m) {
        lines.push_back(std::string(tag) + "|" + std::string(m));
    });
    eng::Log::Warn("T\x1b", "cell \"\x1b[31mred\x07\" on\nline\t2\r\x7f ok é");
    eng::Log::Info("T", "plain text stays as it is");
    eng::Log::RemoveSink(sink);
    eng::Log::SetStderrEnabled(true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "T\\x1b|cell \"\\x1b[31mred\\x07\" on\\nline\\t2\\r\\x7f ok é");
    EXPECT_EQ(lines[1], "T|plain text stays as it is");
}

}  // namespace
