#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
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

int ClampSize(int pixelSize) { return pixelSize < 1 ? 1 : pixelSize > 512 ? 512 : pixelSize; }

// Sizes are at most 512 (10 bits), code points 21 bits.
uint64_t GlyphKey(FontFace face, bool bold, int size, uint32_t cp) {
    return (uint64_t(face) << 32) | (uint64_t(bold) << 31) | (uint64_t(size) << 21) | (cp & 0x1FFFFF);
}

uint64_t PickKey(uint32_t cp, FontFace han, bool bold, int size) {
    return (uint64_t(size) << 25) | (uint64_t(bold) << 24) | (uint64_t(han) << 21) | (cp & 0x1FFFFF);
}

uint64_t PairKey(const CachedGlyph& a, const CachedGlyph& b) { return (uint64_t(a.index) << 32) | b.index; }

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
    pixelSize = ClampSize(pixelSize);
    // One font per face and weight, set to the size asked for: a font opened per size would hold its own
    // copy of the face's tables and shaping data (a few hundred kB of a CJK or Latin face each time).
    const uint64_t key = Key(face, bold, 0);
    if (auto it = open_.find(key); it != open_.end()) {
        OpenFont& open = it->second;
        if (open.font == nullptr || open.size == pixelSize) return open.font;
        if (TTF_SetFontSize(open.font, pixelSize) != 0) {
            Log::Warn("Text", std::string("cannot set a font to ") + std::to_string(pixelSize) + " px: " + TTF_GetError());
            return nullptr;
        }
        open.size = pixelSize;
        return open.font;
    }
    if (!ttfReady_) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error("Text", std::string("TTF_Init failed: ") + TTF_GetError());
            open_[key] = {};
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
    std::error_code ec;
    if (!path.empty() && std::filesystem::file_size(path, ec) == 0 && !ec) {
        path.clear();  // a stand-in for a font that comes later (SetLateFontLoader)
    }
    if (!path.empty()) {
        font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
        if (font == nullptr) {
            Log::Warn("Text", "cannot open font " + path + ": " + TTF_GetError());
        } else if (synthBold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    open_[key] = {font, pixelSize};
    return font;
}

FontFace FontLibrary::Pick(uint32_t cp, FontFace hanFace, bool bold, int pixelSize) {
    FontFace first = FontFace::Latin;
    if (IsThai(cp)) first = FontFace::Thai;
    else if (IsHangul(cp)) first = FontFace::CjkKr;
    else if (IsKana(cp)) first = FontFace::CjkJp;
    else if (IsHan(cp)) first = hanFace;
    if (lateLoader_) RequestIfLate(first, bold);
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

void FontLibrary::RequestIfLate(FontFace face, bool bold) {
    int index = 0;
    const std::string path = FileFor(face, bold, &index);
    std::error_code ec;
    if (path.empty() || std::filesystem::file_size(path, ec) != 0 || ec) return;
    for (const std::string& asked : lateAsked_)
        if (asked == path) return;
    lateAsked_.push_back(path);
    lateLoader_(path);
}

FontFace FontLibrary::PickCached(uint32_t cp, FontFace hanFace, bool bold, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = PickKey(cp, hanFace, bold, pixelSize);
    if (auto it = picks_.find(key); it != picks_.end()) return it->second;
    FontFace f = Pick(cp, hanFace, bold, pixelSize);
    picks_.emplace(key, f);
    return f;
}

const FontMetrics* FontLibrary::Metrics(FontFace face, bool bold, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = Key(face, bold, pixelSize);
    if (auto it = metrics_.find(key); it != metrics_.end()) return &it->second;
    TTF_Font* font = Open(face, bold, pixelSize);
    if (font == nullptr) return nullptr;
    FontMetrics m{TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
    return &metrics_.emplace(key, m).first->second;
}

const CachedGlyph* FontLibrary::Glyph(FontFace face, bool bold, int pixelSize, uint32_t cp, bool mayShape) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = GlyphKey(face, bold, pixelSize, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* font = Open(face, bold, pixelSize);
    if (font == nullptr) return nullptr;
    CachedGlyph g;
    g.index = uint32_t(glyphs_.size() + 1);
    if (!mayShape) RenderGlyph(font, cp, g);
    return &glyphs_.emplace(key, g).first->second;  // nodes do not move: the pointer stays good until Reset
}

// Renders the code point alone and keeps its coverage box. SDL_ttf's picture of one glyph spans from
// min(0, left) to max(left + width, advance) and starts min(0, ascent - top) above the top line; the glyph is
// plain only when the picture has exactly that width and no ink outside the box the metrics give.
void FontLibrary::RenderGlyph(_TTF_Font* font, uint32_t cp, CachedGlyph& g) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
    if (maxx < minx || maxy < miny) return;
    SDL_Surface* surf = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (surf == nullptr) return;
    SDL_Surface* conv = surf;
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    g.left = minx;
    g.top = maxy;
    g.width = maxx - minx;
    g.rows = maxy - miny;
    g.advance = advance;
    const int boxY = TTF_FontAscent(font) - g.top;
    const int x0 = std::min(0, g.left), y0 = std::min(0, boxY);
    bool ok = conv != nullptr && conv->w == std::max(g.left + g.width, g.advance) - x0;
    g.offset = uint32_t(glyphPixels_.size());
    if (ok) {
        glyphPixels_.resize(glyphPixels_.size() + size_t(g.width) * size_t(g.rows), 0);
        uint8_t* dst = glyphPixels_.data() + g.offset;
        SDL_LockSurface(conv);
        for (int y = 0; ok && y < conv->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
            const int by = y + y0 - boxY;
            for (int x = 0; x < conv->w; ++x) {
                const uint32_t a = row[x] >> 24;
                if (a == 0) continue;
                const int bx = x + x0 - g.left;
                if (bx < 0 || by < 0 || bx >= g.width || by >= g.rows) {
                    ok = false;
                    break;
                }
                dst[size_t(by) * size_t(g.width) + size_t(bx)] = uint8_t(a);
            }
        }
        SDL_UnlockSurface(conv);
        if (!ok) glyphPixels_.resize(g.offset);
    }
    if (conv != nullptr && conv != surf) SDL_FreeSurface(conv);
    SDL_FreeSurface(surf);
    g.plain = ok;
}

int FontLibrary::PairPlain(const CachedGlyph& a, const CachedGlyph& b) const {
    auto it = pairs_.find(PairKey(a, b));
    return it == pairs_.end() ? -1 : it->second ? 1 : 0;
}

void FontLibrary::SetPairPlain(const CachedGlyph& a, const CachedGlyph& b, bool plain) { pairs_[PairKey(a, b)] = plain; }

void FontLibrary::Reset() {
    for (auto& [key, open] : open_)
        if (open.font != nullptr) TTF_CloseFont(open.font);
    open_.clear();
    metrics_.clear();
    picks_.clear();
    glyphs_.clear();
    pairs_.clear();
    glyphPixels_.clear();
    files_.clear();
    searched_ = false;
    warnedNone_ = false;
}

}  // namespace eng
