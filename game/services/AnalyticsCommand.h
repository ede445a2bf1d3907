#pragma once
// `finmerry analytics [--event NAME] [--since DATE] [--format csv|json] [--data-dir DIR] [--store FILE]`
// prints the usage records kept in the local event store, oldest first. DATE is "yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss" (local time) or milliseconds since 1970. Answers the process exit code:
// 0 on success, 2 for a bad command line, 1 when the store cannot be read.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// argv as main received it; everything up to and including the word "analytics" is skipped.
int RunAnalyticsCommand(int argc, char** argv);
int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Local date text to milliseconds since the epoch; none when the text is not a date.
std::optional<int64_t> ParseAnalyticsSince(const std::string& text);
