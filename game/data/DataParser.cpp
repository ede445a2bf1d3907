#include "game/data/DataParser.h"

#include <charconv>

#include "engine/base/Log.h"

void DataParser::LogDuplicateKey(std::string_view tableName, int32_t key) {
    eng::Log::Error("StaticDataManager", "重复的key = " + std::to_string(key) + " (" + std::string(tableName) + ")");
}

void DataParser::Fail(std::string_view tableName, int row, int column, const std::string& columnName,
                      std::string problem) {
    throw CSV::TableLoadError(std::string(tableName), row, column, columnName, std::move(problem));
}

bool DataParser::ParseKey(const std::string& text, int32_t& key) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), key);
    return ec == std::errc() && end == s.data() + s.size();
}
