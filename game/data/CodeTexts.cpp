#include "game/data/CodeTexts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Calls whose arguments at these positions are shown to the player, translated on the way.
struct ShownCall {
    std::string_view name;
    std::vector<int> args;
};
const ShownCall kShownCalls[] = {
    {"ShellUi::Label", {2}},
    {"ShellUi::Button", {5}},
    {"TranslateTitle", {0}},
    {"getDictDataByStr", {0}},
    {"ShowNotice", {0, 1}},
    {"OpenShortNotice", {0, 1}},
    {"OpenNotice", {0, 1}},
    {"OpenNoContentNotice", {0}},
    {"ShowMessage", {0}},
};

bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source with comments blanked out (line breaks kept, so line numbers hold) and string literals intact.
std::string StripComments(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            for (++i; i < out.size() && out[i] != c; ++i) {
                if (out[i] == '\\') ++i;
            }
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            for (; i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/'); ++i) {
                if (out[i] != '\n') out[i] = ' ';
            }
            if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

// Reads the literal starting at s[i] == '"'; i ends after its closing quote.
std::string ReadLiteral(std::string_view s, size_t& i) {
    std::string text;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            text += s[i];
            continue;
        }
        const char e = s[++i];
        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    ++i;
    return text;
}

// The value of an argument made only of string literals ("a" "b" joins), else none.
std::optional<std::string> LiteralValue(std::string_view arg) {
    std::string value;
    bool any = false;
    size_t i = 0;
    while (i < arg.size()) {
        if (std::isspace(static_cast<unsigned char>(arg[i]))) {
            ++i;
        } else if (arg[i] == '"') {
            value += ReadLiteral(arg, i);
            any = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    return value;
}

// The top-level arguments of the call whose '(' is at s[open]; none when it is not a call.
std::vector<std::string_view> Arguments(std::string_view s, size_t open) {
    std::vector<std::string_view> args;
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c; ++i) {
                if (s[i] == '\\') ++i;
            }
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                args.push_back(s.substr(start, i - start));
                return args;
            }
        } else if (c == ',' && depth == 1) {
            args.push_back(s.substr(start, i - start));
            start = i + 1;
        } else if (c == ';' && depth <= 1) {
            break;
        }
    }
    return {};
}

std::string Where(std::string_view file, std::string_view s, size_t at) {
    const auto line = 1 + std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return std::string(file) + ":" + std::to_string(line);
}

bool IsResourcePath(std::string_view text) {
    if (!text.starts_with("Sprites/") && !text.starts_with("Audio/")) return false;
    if (text.ends_with("/") || text.ends_with("_") || text.find_first_of("<>{} .") != std::string_view::npos) return false;
    return text != "Sprites/MANIFEST";
}

}  // namespace

void CodeTexts::ScanSource(std::string_view source, std::string_view file, CodeReferences& out) {
    const std::string s = StripComments(source);
    const std::string_view view(s);
    for (const ShownCall& call : kShownCalls) {
        for (size_t at = view.find(call.name); at != std::string_view::npos; at = view.find(call.name, at + 1)) {
            if (at > 0 && IsIdent(view[at - 1])) continue;
            size_t open = at + call.name.size();
            while (open < view.size() && std::isspace(static_cast<unsigned char>(view[open]))) ++open;
            if (open >= view.size() || view[open] != '(') continue;
            const std::vector<std::string_view> args = Arguments(view, open);
            for (int index : call.args) {
                if (index >= static_cast<int>(args.size())) continue;
                std::optional<std::string> text = LiteralValue(args[static_cast<size_t>(index)]);
                if (text && !text->empty()) out.texts.push_back({*text, Where(file, view, at)});
            }
        }
    }
    for (size_t i = 0; i < view.size();) {
        if (view[i] == '\'') {
            for (++i; i < view.size() && view[i] != '\''; ++i) {
                if (view[i] == '\\') ++i;
            }
            ++i;
        } else if (view[i] == '"') {
            const size_t at = i;
            std::string text = ReadLiteral(view, i);
            if (IsResourcePath(text)) out.paths.push_back({std::move(text), Where(file, view, at)});
        } else {
            ++i;
        }
    }
}

CodeReferences CodeTexts::Scan(const std::vector<std::string>& roots, const std::string& base) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const std::string& root : roots) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (it->is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h")) files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    CodeReferences out;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::error_code ec;
        const fs::path rel = fs::relative(p, base, ec);
        ScanSource(text.str(), (ec ? p : rel).generic_string(), out);
    }
    return out;
}
