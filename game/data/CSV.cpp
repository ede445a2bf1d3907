#include "game/data/CSV.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>

#include "engine/base/Log.h"

namespace CSV {

// ---------------------------------------------------------------------------------------------------------
// TableLoadError

TableLoadError::TableLoadError(std::string table, int row, int column, std::string columnName, std::string problem)
    : std::runtime_error(Compose(table, row, column, columnName, problem)),
      table_(std::move(table)),
      row_(row),
      column_(column),
      columnName_(std::move(columnName)),
      problem_(std::move(problem)) {}

TableLoadError TableLoadError::WithTable(std::string table) const {
    return TableLoadError(std::move(table), row_, column_, columnName_, problem_);
}

std::string TableLoadError::Compose(const std::string& table, int row, int column, const std::string& columnName,
                                    const std::string& problem) {
    std::string s = "table \"" + (table.empty() ? std::string("?") : table) + "\"";
    if (row > 0) s += " row " + std::to_string(row);
    if (column > 0) {
        s += " column " + std::to_string(column);
        if (!columnName.empty()) s += " (" + columnName + ")";
    }
    s += ": " + problem;
    // The problem quotes the table's own bytes; what reaches a terminal must not carry its escapes.
    return eng::EscapeControlBytes(s);
}

// ---------------------------------------------------------------------------------------------------------
// TypeRegistry

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Registered {
    std::string name;                  // as registered
    std::vector<std::string> members;  // enumerations
    TypeRegistry::Builder builder;     // constructible types
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Registered>& RegistryMap() {  // keyed by lower-case name
    static std::map<std::string, Registered> m;
    return m;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <class N>
std::optional<N> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if constexpr (std::is_unsigned_v<N>) {
        if (text.front() == '-') return std::nullopt;
    }
    N v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    F v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

void TypeRegistry::RegisterEnum(std::string name, std::vector<std::string> members) {
    std::lock_guard lock(RegistryMutex());
    std::string key = Lower(name);
    RegistryMap()[key] = Registered{std::move(name), std::move(members), nullptr};
}

void TypeRegistry::RegisterType(std::string name, Builder builder) {
    std::lock_guard lock(RegistryMutex());
    std::string key = Lower(name);
    RegistryMap()[key] = Registered{std::move(name), {}, std::move(builder)};
}

void TypeRegistry::ClearRegistered() {
    std::lock_guard lock(RegistryMutex());
    RegistryMap().clear();
}

std::optional<CellType> TypeRegistry::Resolve(std::string_view typeName) {
    static const std::pair<std::string_view, CellKind> kKeywords[] = {
        {"int", CellKind::Int},     {"uint", CellKind::UInt}, {"long", CellKind::Long},
        {"float", CellKind::Float}, {"bool", CellKind::Bool}, {"string", CellKind::String},
        {"double", CellKind::Double},
    };
    std::string lower = Lower(typeName);
    for (const auto& [word, kind] : kKeywords) {
        if (lower == word) return CellType{kind, std::string(typeName)};
    }
    std::lock_guard lock(RegistryMutex());
    auto it = RegistryMap().find(lower);
    if (it == RegistryMap().end()) return std::nullopt;
    return CellType{it->second.builder ? CellKind::Custom : CellKind::Enum, it->second.name};
}

std::optional<CellValue> TypeRegistry::Convert(const CellType& type, std::string_view text) {
    switch (type.kind) {
        case CellKind::Int:
            if (text.empty()) return CellValue(int32_t{0});
            if (auto v = ParseInteger<int32_t>(text)) return CellValue(*v);
            return std::nullopt;
        case CellKind::UInt:
            if (text.empty()) return CellValue(uint32_t{0});
            if (auto v = ParseInteger<uint32_t>(text)) return CellValue(*v);
            return std::nullopt;
        case CellKind::Long:
            if (text.empty()) return CellValue(int64_t{0});
            if (auto v = ParseInteger<int64_t>(text)) return CellValue(*v);
            return std::nullopt;
        case CellKind::Float:
            if (text.empty()) return CellValue(0.0f);
            if (auto v = ParseFloating<float>(text)) return CellValue(*v);
            return std::nullopt;
        case CellKind::Double:
            if (text.empty()) return CellValue(0.0);
            if (auto v = ParseFloating<double>(text)) return CellValue(*v);
            return std::nullopt;
        case CellKind::Bool:
            return CellValue(text == "1");
        case CellKind::String:
            return CellValue(std::string(text));
        case CellKind::Enum:
        case CellKind::Custom: {
            std::lock_guard lock(RegistryMutex());
            auto it = RegistryMap().find(Lower(type.name));
            if (it == RegistryMap().end()) return std::nullopt;
            const Registered& reg = it->second;
            if (type.kind == CellKind::Custom) {
                std::optional<std::any> built = reg.builder(text);
                if (!built) return std::nullopt;
                return CellValue(CustomValue{reg.name, std::move(*built)});
            }
            std::string_view name = Trim(text);
            for (size_t i = 0; i < reg.members.size(); ++i) {
                if (reg.members[i] == name) return CellValue(EnumValue{reg.name, reg.members[i], static_cast<int>(i)});
            }
            // A member may also be written as its number.
            if (auto n = ParseInteger<int32_t>(name); n && *n >= 0 && static_cast<size_t>(*n) < reg.members.size()) {
                return CellValue(EnumValue{reg.name, reg.members[*n], *n});
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------
// Item, Collection

std::string Item::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(uint32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        }
        std::string operator()(double v) const {
            char buf[40];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        }
        std::string operator()(bool v) const { return v ? "1" : "0"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const EnumValue& v) const { return v.member; }
        std::string operator()(const CustomValue& v) const { return v.type; }
        std::string operator()(const CellType& v) const { return v.name; }
    };
    return std::visit(Visitor{}, m_Object);
}

std::vector<std::string> Collection::GetHeaders() const {
    std::vector<std::string> out;
    if (!m_Header) return out;
    out.reserve(m_Header->m_Items.size());
    for (const auto& item : m_Header->m_Items) out.push_back(item.ToText());
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Parser

std::vector<Parser::RawRecord> Parser::SplitRecords(std::string_view text) {
    std::vector<RawRecord> records;
    size_t quotes = 0;
    size_t start = 0;
    int line = 1;
    int startLine = 1;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') ++quotes;
        const bool even = (quotes % 2) == 0;
        if (c == '\n') {
            if (even) {
                size_t end = i;
                if (end > start && text[end - 1] == '\r') --end;
                records.push_back({text.substr(start, end - start), startLine});
                start = i + 1;
                startLine = line + 1;
            }
            ++line;
        } else if (i + 1 == n && even) {
            size_t end = n;
            if (text[end - 1] == '\r') --end;  // a stray carriage return at the very end
            records.push_back({text.substr(start, end - start), startLine});
            start = n;
        }
    }
    if (quotes % 2 != 0) {
        throw TableLoadError("", startLine, 0, "", "a double quote opened here is never closed");
    }
    return records;
}

std::vector<std::string_view> Parser::SplitFields(std::string_view record, char separator) {
    std::vector<std::string_view> fields;
    size_t quotes = 0;
    size_t start = 0;
    const size_t n = record.size();
    auto push = [&](size_t from, size_t to) {
        std::string_view f = record.substr(from, to - from);
        if (!f.empty() && f.front() == '"') f.remove_prefix(1);
        if (!f.empty() && f.back() == '"') f.remove_suffix(1);
        fields.push_back(f);
    };
    for (size_t i = 0; i < n; ++i) {
        const char c = record[i];
        if (c == '"') ++quotes;
        if (quotes % 2 != 0) continue;
        if (c == separator) {
            push(start, i);
            start = i + 1;
        } else if (i + 1 == n) {
            push(start, n);
        }
    }
    return fields;
}

namespace {

std::shared_ptr<Collection> TextCollection(const Parser::RawRecord& raw, char separator) {
    auto col = std::make_shared<Collection>();
    col->line = raw.line;
    for (std::string_view f : Parser::SplitFields(raw.text, separator)) col->m_Items.emplace_back(CellValue(std::string(f)));
    return col;
}

std::string HeaderName(const Collection* header, size_t i) {
    if (header == nullptr || i >= header->m_Items.size()) return {};
    return header->m_Items[i].ToText();
}

const char* KindName(CellKind k) {
    switch (k) {
        case CellKind::Int: return "int";
        case CellKind::UInt: return "uint";
        case CellKind::Long: return "long";
        case CellKind::Float: return "float";
        case CellKind::Double: return "double";
        case CellKind::Bool: return "bool";
        case CellKind::String: return "string";
        case CellKind::Enum: return "enumeration";
        case CellKind::Custom: return "type";
    }
    return "?";
}

}  // namespace

Content Parser::Run(std::string_view text, char separator) {
    Content content;
    // A spreadsheet program may start the file with a UTF-8 byte-order mark; it is not part of the header.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<RawRecord> records = SplitRecords(text);
    // Empty records at the very end (blank lines after the last row) carry nothing.
    while (records.size() > 3 && records.back().text.empty()) records.pop_back();

    if (!records.empty()) content.headerCollection = TextCollection(records[0], separator);
    if (records.size() > 1) {
        auto types = std::make_shared<Collection>();
        types->line = records[1].line;
        std::vector<std::string_view> names = SplitFields(records[1].text, separator);
        for (size_t i = 0; i < names.size(); ++i) {
            std::optional<CellType> t = TypeRegistry::Resolve(names[i]);
            if (!t) {
                throw TableLoadError("", records[1].line, static_cast<int>(i + 1),
                                     HeaderName(content.headerCollection.get(), i),
                                     "error type:" + std::string(names[i]));
            }
            types->m_Items.emplace_back(CellValue(*t));
        }
        content.typeCollection = types;
    }
    if (records.size() > 2) content.explainCollection = TextCollection(records[2], separator);

    const Collection* types = content.typeCollection.get();
    content.m_Collections.reserve(records.size() > 3 ? records.size() - 3 : 0);
    for (size_t r = 3; r < records.size(); ++r) {
        Collection row;
        row.line = records[r].line;
        row.m_Header = content.headerCollection;
        std::vector<std::string_view> fields = SplitFields(records[r].text, separator);
        row.m_Items.reserve(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i >= types->m_Items.size()) {
                throw TableLoadError("", row.line, static_cast<int>(i + 1), HeaderName(content.headerCollection.get(), i),
                                     "the row has more cells than the type row has types (" +
                                         std::to_string(types->m_Items.size()) + ")");
            }
            const CellType& type = std::get<CellType>(types->m_Items[i].m_Object);
            std::optional<CellValue> v = TypeRegistry::Convert(type, fields[i]);
            if (!v) {
                throw TableLoadError("", row.line, static_cast<int>(i + 1), HeaderName(content.headerCollection.get(), i),
                                     "cannot read \"" + std::string(fields[i]) + "\" as " +
                                         (type.kind == CellKind::Enum || type.kind == CellKind::Custom
                                              ? std::string(KindName(type.kind)) + " " + type.name
                                              : std::string(KindName(type.kind))));
            }
            row.m_Items.emplace_back(std::move(*v));
        }
        content.m_Collections.push_back(std::move(row));
    }
    return content;
}

}  // namespace CSV
