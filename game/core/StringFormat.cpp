#include "game/core/StringFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "StringFormat";
constexpr int kMaxDecimals = 30;

// A number split for printing: sign, integer digits (no leading zeros but "0"), fraction digits.
struct Digits {
    bool negative = false;
    std::string integer = "0";
    std::string fraction;
};

bool IsNumber(const FormatArg::Value& v) {
    return std::holds_alternative<int64_t>(v) || std::holds_alternative<uint64_t>(v) ||
           std::holds_alternative<double>(v) || std::holds_alternative<float>(v);
}

bool IsInteger(const FormatArg::Value& v) {
    return std::holds_alternative<int64_t>(v) || std::holds_alternative<uint64_t>(v);
}

// The value rounded to `decimals` fraction digits.
Digits ToDigits(const FormatArg::Value& v, int decimals) {
    Digits d;
    if (IsInteger(v)) {
        uint64_t magnitude;
        if (auto* i = std::get_if<int64_t>(&v)) {
            d.negative = *i < 0;
            magnitude = d.negative ? uint64_t(0) - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i);
        } else {
            magnitude = std::get<uint64_t>(v);
        }
        d.integer = std::to_string(magnitude);
        d.fraction.assign(static_cast<size_t>(decimals), '0');
        return d;
    }
    double x = std::holds_alternative<float>(v) ? static_cast<double>(std::get<float>(v)) : std::get<double>(v);
    d.negative = std::signbit(x);
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(x));
    std::string text(buf, n > 0 && n < int(sizeof buf) ? size_t(n) : 0);
    size_t dot = text.find('.');
    d.integer = text.substr(0, dot);
    if (d.integer.empty()) d.integer.assign(1, '0');
    if (dot != std::string::npos) d.fraction = text.substr(dot + 1);
    return d;
}

bool AllZero(const Digits& d) {
    return d.integer.find_first_not_of('0') == std::string::npos &&
           d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& integer) {
    std::string out;
    size_t lead = integer.size() % 3;
    for (size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0) out += ',';
        out += integer[i];
    }
    return out;
}

std::string Join(const Digits& d, bool grouping) {
    std::string out = (d.negative && !AllZero(d)) ? "-" : "";
    out += grouping ? Grouped(d.integer) : d.integer;
    if (!d.fraction.empty()) {
        out += '.';
        out += d.fraction;
    }
    return out;
}

std::string Plain(const FormatArg::Value& v) {
    struct Visitor {
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(uint64_t u) const { return std::to_string(u); }
        std::string operator()(double x) const { return DoubleToText(x); }
        std::string operator()(float f) const { return FloatToText(f); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::string_view s) const { return std::string(s); }
    };
    return std::visit(Visitor{}, v);
}

std::optional<int> ParseCount(std::string_view s, int fallback) {
    if (s.empty()) return fallback;
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || p != s.data() + s.size() || n < 0 || n > kMaxDecimals) return std::nullopt;
    return n;
}

// Patterns made of 0 # . , only.
std::optional<std::string> Custom(const FormatArg::Value& v, std::string_view pattern) {
    if (pattern.find_first_not_of("0#.,") != std::string_view::npos) return std::nullopt;
    size_t dot = pattern.find('.');
    std::string_view whole = pattern.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
    if (frac.find_first_of(".,") != std::string_view::npos) return std::nullopt;
    int minInt = 0;
    for (char c : whole) minInt += c == '0';
    int minDec = 0, maxDec = int(frac.size());
    for (char c : frac) minDec += c == '0';
    if (maxDec > kMaxDecimals) return std::nullopt;

    Digits d = ToDigits(v, maxDec);
    while (int(d.fraction.size()) > minDec && d.fraction.back() == '0') d.fraction.pop_back();
    if (d.integer == "0") d.integer.clear();
    if (int(d.integer.size()) < minInt) d.integer.insert(0, size_t(minInt) - d.integer.size(), '0');
    bool grouping = whole.find(',') != std::string_view::npos;
    std::string out = (d.negative && !AllZero(d)) ? "-" : "";
    out += grouping ? Grouped(d.integer) : d.integer;
    if (!d.fraction.empty()) {
        out += '.';
        out += d.fraction;
    }
    if (out.empty() || out == "-") out.assign(1, '0');
    return out;
}

std::optional<std::string> Formatted(const FormatArg::Value& v, std::string_view spec) {
    if (spec.empty() || !IsNumber(v)) return Plain(v);  // texts and booleans ignore a format
    char kind = spec[0];
    std::string_view count = spec.substr(1);
    switch (kind) {
        case 'N': case 'n':
        case 'F': case 'f': {
            auto decimals = ParseCount(count, 2);
            if (!decimals) break;
            return Join(ToDigits(v, *decimals), kind == 'N' || kind == 'n');
        }
        case 'D': case 'd': {
            auto width = ParseCount(count, 0);
            if (!width || !IsInteger(v)) break;
            Digits d = ToDigits(v, 0);
            if (int(d.integer.size()) < *width) d.integer.insert(0, size_t(*width) - d.integer.size(), '0');
            return Join(d, false);
        }
        default: return Custom(v, spec);
    }
    return std::nullopt;
}
}  // namespace

std::string StringFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            else eng::Log::Warn(kTag, "stray '}' in \"" + std::string(format) + "\"");
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            eng::Log::Warn(kTag, "unclosed '{' in \"" + std::string(format) + "\"");
            out.append(format.substr(i));
            break;
        }
        std::string_view hole = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        if (size_t colon = hole.find(':'); colon != std::string_view::npos) {
            spec = hole.substr(colon + 1);
            hole = hole.substr(0, colon);
        }
        int align = 0;
        bool ok = true;
        if (size_t comma = hole.find(','); comma != std::string_view::npos) {
            std::string_view a = hole.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), align);
            ok = ec == std::errc() && p == a.data() + a.size() && align > -1000 && align < 1000;
            hole = hole.substr(0, comma);
        }
        while (!hole.empty() && hole.back() == ' ') hole.remove_suffix(1);
        size_t index = 0;
        auto [p, ec] = std::from_chars(hole.data(), hole.data() + hole.size(), index);
        ok = ok && !hole.empty() && ec == std::errc() && p == hole.data() + hole.size() && index < args.size();
        std::optional<std::string> text = ok ? Formatted(args[index].value(), spec) : std::nullopt;
        if (!text) {
            eng::Log::Warn(kTag, "cannot fill \"" + std::string(format.substr(i, close - i + 1)) + "\" in \"" +
                                     std::string(format) + "\" with " + std::to_string(args.size()) + " arguments");
            out.append(format.substr(i, close - i + 1));
        } else {
            size_t width = size_t(align < 0 ? -align : align);
            if (text->size() < width && align > 0) out.append(width - text->size(), ' ');
            out += *text;
            if (text->size() < width && align < 0) out.append(width - text->size(), ' ');
        }
        i = close;
    }
    return out;
}

std::string FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    // Round to the 7 significant digits a float holds, then print that decimal value as short as it goes.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    double rounded = 0;
    std::from_chars(buf, r.ptr, rounded);
    double magnitude = std::fabs(rounded);
    auto fmt = (magnitude >= 1e-5 && magnitude < 1e15) ? std::chars_format::fixed : std::chars_format::general;
    r = std::to_chars(buf, buf + sizeof buf, rounded, fmt);
    return std::string(buf, r.ptr);
}

std::string DoubleToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string CutText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}
