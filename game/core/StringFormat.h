#pragma once
// Texts with numbered holes: StringFormat("{0}/{1}", done, goal) -> "3/10".
//   {0}        the argument as text (a float prints as FloatToText does)
//   {0:00}     custom digits: '0' = a digit always shown, '#' = shown when needed, '.' decimals,
//              ',' thousands separators ("{0:0.0}" -> "1.5", "{1:00}" -> "05", "{0:#,0}" -> "1,234")
//   {0:N0}     thousands separators with n decimals (N alone = 2); {0:F2} fixed decimals; {0:D3} zero-padded
//   {0,5}      right-aligned in 5 characters ({0,-5} left-aligned); combines with a format: {0,6:F1}
//   {{ and }}  literal braces
// A hole naming a missing argument, or a stray brace, is logged and kept in the text as written.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One argument of StringFormat. Texts are viewed, not copied: a FormatArg lives only as long as the call.
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, double, float, bool, std::string_view>;

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) {  // NOLINT: implicit on purpose
        if constexpr (std::is_signed_v<T>) value_ = static_cast<int64_t>(v);
        else value_ = static_cast<uint64_t>(v);
    }
    FormatArg(bool v) : value_(v) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string_view(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(v) {}
    FormatArg(const std::string& v) : value_(std::string_view(v)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

std::string StringFormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string StringFormat(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return StringFormatArgs(format, list);
}

// A float32 the short way: at most the 7 significant digits a float carries, no trailing zeros, no
// exponent for everyday sizes. 0.15f * 100 -> "15", 1.5f -> "1.5", 0.1f -> "0.1".
std::string FloatToText(float value);
// The shortest text that reads back as exactly the same double.
std::string DoubleToText(double value);

// `text` when it is at most maxBytes long; else its first bytes (never half a UTF-8 character) and
// "… (N bytes)", so a log line stays short whatever it quotes.
std::string CutText(std::string_view text, size_t maxBytes);
