#include "game/shell/MailLink.h"

#include "engine/base/Log.h"

namespace MailLink {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLocalPart(std::string_view s) {
    if (s.empty() || s.size() > 64 || s.front() == '.' || s.back() == '.') return false;
    char prev = 0;
    for (char c : s) {
        const bool ok = IsAlpha(c) || IsDigit(c) || c == '.' || c == '_' || c == '+' || c == '-';
        if (!ok || (c == '.' && prev == '.')) return false;
        prev = c;
    }
    return true;
}

bool IsDomain(std::string_view s) {
    if (s.empty() || s.size() > 253) return false;
    int labels = 0;
    size_t start = 0;
    std::string_view last;
    while (start <= s.size()) {
        size_t dot = s.find('.', start);
        if (dot == std::string_view::npos) dot = s.size();
        std::string_view label = s.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
        ++labels;
        last = label;
        start = dot + 1;
    }
    if (labels < 2 || last.size() < 2) return false;
    for (char c : last)
        if (!IsAlpha(c)) return false;
    return true;
}

}  // namespace

bool IsPlainAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    return IsLocalPart(address.substr(0, at)) && IsDomain(address.substr(at + 1));
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlpha(ch) || IsDigit(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> Build(std::string_view address, std::string_view subject, std::string_view body) {
    if (!IsPlainAddress(address)) {
        eng::Log::Warn("Mail", "the feedback address is not one plain mail address; no mail is opened");
        return std::nullopt;
    }
    const size_t at = address.find('@');
    return "mailto:" + PercentEncode(address.substr(0, at)) + "@" + std::string(address.substr(at + 1)) +
           "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

}  // namespace MailLink
