#pragma once
// Finds the installed fonts, opens faces by size on demand and picks a face per code point so that every
// script we ship draws. Used by the text rasteriser; all calls must hold Lock().
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace eng {

// Script tests used by font choice and line breaking.
bool IsThai(uint32_t cp);
bool IsHangul(uint32_t cp);
bool IsKana(uint32_t cp);
bool IsHan(uint32_t cp);  // ideographs, CJK punctuation and full-width forms

enum class FontFace : uint8_t { Latin, LatinAlt, Thai, CjkJp, CjkKr, CjkSc, CjkTc, Count };

// One code point of one opened face, rendered once and kept. `left`/`top` place the coverage box against
// the pen (x right, y up from the baseline), as SDL_ttf places it. `plain` says the glyph can be drawn
// from this copy; otherwise (marks, scripts that need shaping, odd metrics) its run goes to SDL_ttf.
struct CachedGlyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    uint32_t index = 0;   // unique across faces and sizes, for pair keys
    uint32_t offset = 0;  // first coverage byte in the library's glyph store
    bool plain = false;
};

struct FontMetrics {
    int ascent = 0, descent = 0, lineSkip = 0;  // as TTF_FontAscent, TTF_FontDescent, TTF_FontLineSkip
};

class FontLibrary {
public:
    static FontLibrary& Get();
    std::mutex& Lock() { return mutex_; }

    // Opened face at the pixel size, or null when the face's file is not installed. The face has one font
    // for every size: the pointer is good for the size asked until the next Open of that face.
    _TTF_Font* Open(FontFace face, bool bold, int pixelSize);
    // The face that should draw the code point. `hanFace` is the CJK face for Han ideographs in this text
    // (Japanese text wants the JP forms, Korean the KR ones). Falls back across every face that has a glyph.
    FontFace Pick(uint32_t cp, FontFace hanFace, bool bold, int pixelSize);
    // Pick() remembered per (code point, Han face, bold, size): after the first time no font is asked.
    FontFace PickCached(uint32_t cp, FontFace hanFace, bool bold, int pixelSize);
    // Metrics of an opened face, read once. Null when the face is not installed.
    const FontMetrics* Metrics(FontFace face, bool bold, int pixelSize);
    // The cached glyph, rendered on first use. `mayShape` marks code points that need more than one glyph's
    // placement (combining marks, Thai): they are remembered as not plain without rendering. Null when the
    // face is not installed.
    const CachedGlyph* Glyph(FontFace face, bool bold, int pixelSize, uint32_t cp, bool mayShape);
    const uint8_t* Coverage(const CachedGlyph& g) const { return glyphPixels_.data() + g.offset; }
    // Remembered result of checking that two plain glyphs set side by side look as SDL_ttf draws the pair
    // (no kerning, no ligature). -1: not checked yet, 0: no, 1: yes.
    int PairPlain(const CachedGlyph& a, const CachedGlyph& b) const;
    void SetPairPlain(const CachedGlyph& a, const CachedGlyph& b, bool plain);
    // Glyphs rendered so far (tests watch the cache fill once).
    size_t GlyphCount() const { return glyphs_.size(); }
    // True when at least one face was found on disk.
    bool AnyFont();
    // Forgets the search result and the opened faces (tests change FINMERRY_FONT_DIR).
    void Reset();
    // Fonts that come later (the browser build): an empty font file stands in for one that is fetched when
    // a text first wants its face for a code point (the face Pick tries first), not when the face is only
    // a fallback. The loader is asked once per file and writes it in place; the caller then Resets.
    // Until then the face reads as not installed.
    void SetLateFontLoader(std::function<void(const std::string& path)> loader) { lateLoader_ = std::move(loader); }
    // Replaces the searched folders (empty: FINMERRY_FONT_DIR, then the user's and the system's font folders).
    // Takes effect at the next Reset().
    void SetSearchDirs(std::vector<std::string> dirs) { searchDirs_ = std::move(dirs); }

private:
    FontLibrary() = default;
    void Search();
    std::string FileFor(FontFace face, bool bold, int* index);
    void RenderGlyph(_TTF_Font* font, uint32_t cp, CachedGlyph& g);
    void RequestIfLate(FontFace face, bool bold);

    std::mutex mutex_;
    bool searched_ = false;
    bool ttfReady_ = false;
    bool warnedNone_ = false;
    std::vector<std::string> searchDirs_;
    std::map<std::string, std::string> files_;  // file name -> full path
    struct OpenFont {
        _TTF_Font* font = nullptr;  // null caches a failure
        int size = 0;               // the pixel size it is set to now
    };
    std::map<uint64_t, OpenFont> open_;  // (face, bold) -> its font
    std::unordered_map<uint64_t, FontMetrics> metrics_;     // (face, bold, size)
    std::unordered_map<uint64_t, FontFace> picks_;          // (code point, Han face, bold, size)
    std::unordered_map<uint64_t, CachedGlyph> glyphs_;      // (face, bold, size, code point)
    std::unordered_map<uint64_t, bool> pairs_;              // (glyph index, glyph index)
    std::vector<uint8_t> glyphPixels_;                      // coverage of every cached glyph, row after row
    std::function<void(const std::string&)> lateLoader_;
    std::vector<std::string> lateAsked_;                    // stand-ins asked for (kept across Reset)
};

}  // namespace eng
