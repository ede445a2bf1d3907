#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {
namespace {

struct Candidate {
    const char* file;
    int index;
};

// Known files per face, best first. The CJK collection holds JP, KR, SC and TC at indices 0 to 3;
// the single-face OpenType files are the same designs split apart.
const std::vector<Candidate>& Candidates(FontFace face, bool bold) {
    static const std::vector<Candidate> table[int(FontFace::Count)][2] = {
        {{{"DejaVuSans.ttf", 0}, {"NotoSans-Regular.ttf", 0}},
         {{"DejaVuSans-Bold.ttf", 0}, {"NotoSans-Bold.ttf", 0}}},
        {{{"NotoSans-Regular.ttf", 0}, {"DejaVuSans.ttf", 0}},
         {{"NotoSans-Bold.ttf", 0}, {"DejaVuSans-Bold.ttf", 0}}},
        {{{"NotoSansThai-Regular.ttf", 0}, {"NotoLoopedThai-Regular.ttf", 0}, {"NotoSerifThai-Regular.ttf", 0}},
         {{"NotoSansThai-Bold.ttf", 0}, {"NotoLoopedThai-Bold.ttf", 0}, {"NotoSerifThai-Bold.ttf", 0}}},
        {{{"NotoSansCJK-Regular.ttc", 0}, {"NotoSansCJKjp-Regular.otf", 0}},
         {{"NotoSansCJK-Bold.ttc", 0}, {"NotoSansCJKjp-Bold.otf", 0}}},
        {{{"NotoSansCJK-Regular.ttc", 1}, {"NotoSansCJKkr-Regular.otf", 0}},
         {{"NotoSansCJK-Bold.ttc", 1}, {"NotoSansCJKkr-Bold.otf", 0}}},
        {{{"NotoSansCJK-Regular.ttc", 2}, {"NotoSansCJKsc-Regular.otf", 0}},
         {{"NotoSansCJK-Bold.ttc", 2}, {"NotoSansCJKsc-Bold.otf", 0}}},
        {{{"NotoSansCJK-Regular.ttc", 3}, {"NotoSansCJKtc-Regular.otf", 0}},
         {{"NotoSansCJK-Bold.ttc", 3}, {"NotoSansCJKtc-Bold.otf", 0}}},
    };
    return table[int(face)][bold ? 1 : 0];
}

bool In(uint32_t cp, uint32_t lo, uint32_t hi) { return cp >= lo && cp <= hi; }

}  // namespace

bool IsThai(uint32_t cp) { return In(cp, 0x0E00, 0x0E7F); }
bool IsHangul(uint32_t cp) {
    return In(cp, 0x1100, 0x11FF) || In(cp, 0x3130, 0x318F) || In(cp, 0xA960, 0xA97F) || In(cp, 0xAC00, 0xD7FF);
}
bool IsKana(uint32_t cp) { return In(cp, 0x3040, 0x30FF) || In(cp, 0x31F0, 0x31FF) || In(cp, 0xFF65, 0xFF9F); }
bool IsHan(uint32_t cp) {
    return In(cp, 0x2E80, 0x2FDF) || In(cp, 0x3000, 0x303F) || In(cp, 0x3400, 0x4DBF) || In(cp, 0x4E00, 0x9FFF) ||
           In(cp, 0xF900, 0xFAFF) || In(cp, 0xFE30, 0xFE4F) || In(cp, 0xFF00, 0xFF64) || In(cp, 0xFFA0, 0xFFEF) ||
           In(cp, 0x20000, 0x3FFFF);
}

namespace {

// Folders where fonts live, in the order a fontconfig setup would search them.
std::vector<std::string> FontDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("FINMERRY_FONT_DIR"); env != nullptr && env[0] != '\0') {
        std::string_view list(env);
        while (!list.empty()) {
            size_t colon = list.find(':');
            std::string_view one = list.substr(0, colon);
            if (!one.empty()) dirs.emplace_back(one);
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    const char* home = std::getenv("HOME");
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        dirs.push_back(std::string(xdg) + "/fonts");
    } else if (home != nullptr && home[0] != '\0') {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    }
    if (home != nullptr && home[0] != '\0') dirs.push_back(std::string(home) + "/.fonts");
    dirs.emplace_back("/usr/local/share/fonts");
    dirs.emplace_back("/usr/share/fonts");
    return dirs;
}

uint64_t Key(FontFace face, bool bold, int size) {
    return (uint64_t(face) << 33) | (uint64_t(bold) << 32) | uint32_t(size);
}

}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary* lib = new FontLibrary();  // lives for the process; fonts close at exit with TTF
    return *lib;
}

void FontLibrary::Search() {
    if (searched_) return;
    searched_ = true;
    std::vector<std::string> wanted;
    for (int f = 0; f < int(FontFace::Count); ++f)
        for (int b = 0; b < 2; ++b)
            for (const Candidate& c : Candidates(FontFace(f), b != 0)) wanted.emplace_back(c.file);
    namespace fs = std::filesystem;
    for (const std::string& dir : searchDirs_.empty() ? FontDirs() : searchDirs_) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string name = it->path().filename().string();
            if (files_.count(name) != 0) continue;  // earlier folders win
            for (const std::string& w : wanted) {
                if (w == name) {
                    files_[name] = it->path().string();
                    break;
                }
            }
        }
    }
    if (files_.empty() && !warnedNone_) {
        warnedNone_ = true;
        Log::Error("Text", "no usable font found (searched FINMERRY_FONT_DIR and the system font folders); text "
                           "will not draw");
    }
}

bool FontLibrary::AnyFont() {
    Search();
    return !files_.empty();
}

std::string FontLibrary::FileFor(FontFace face, bool bold, int* index) {
    Search();
    for (const Candidate& c : Candidates(face, bold)) {
        auto it = files_.find(c.file);
        if (it != files_.end()) {
            *index = c.index;
            return it->second;
        }
    }
    return {};
}

_TTF_Font* FontLibrary::Open(FontFace face, bool bold, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 512) pixelSize = 512;
    uint64_t key = Key(face, bold, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (!ttfReady_) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error("Text", std::string("TTF_Init failed: ") + TTF_GetError());
            open_[key] = nullptr;
            return nullptr;
        }
        ttfReady_ = true;
    }
    int index = 0;
    std::string path = FileFor(face, bold, &index);
    bool synthBold = false;
    if (path.empty() && bold) {
        path = FileFor(face, false, &index);
        synthBold = true;
    }
    TTF_Font* font = nullptr;
    if (!path.empty()) {
        font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
        if (font == nullptr) {
            Log::Warn("Text", "cannot open font " + path + ": " + TTF_GetError());
        } else if (synthBold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    open_[key] = font;
    return font;
}

FontFace FontLibrary::Pick(uint32_t cp, FontFace hanFace, bool bold, int pixelSize) {
    FontFace first = FontFace::Latin;
    if (IsThai(cp)) first = FontFace::Thai;
    else if (IsHangul(cp)) first = FontFace::CjkKr;
    else if (IsKana(cp)) first = FontFace::CjkJp;
    else if (IsHan(cp)) first = hanFace;
    const FontFace order[] = {first,           FontFace::Latin,  FontFace::LatinAlt, FontFace::Thai,
                              hanFace,         FontFace::CjkSc,  FontFace::CjkJp,    FontFace::CjkKr,
                              FontFace::CjkTc};
    for (FontFace f : order) {
        TTF_Font* font = Open(f, bold, pixelSize);
        if (font != nullptr && TTF_GlyphIsProvided32(font, cp) != 0) return f;
    }
    // Nothing has it: let the preferred face draw its missing-glyph box.
    for (FontFace f : order)
        if (Open(f, bold, pixelSize) != nullptr) return f;
    return first;
}

void FontLibrary::Reset() {
    for (auto& [key, font] : open_)
        if (font != nullptr) TTF_CloseFont(font);
    open_.clear();
    files_.clear();
    searched_ = false;
    warnedNone_ = false;
}

}  // namespace eng
