#pragma once
// Finds the installed fonts, opens faces by size on demand and picks a face per code point so that every
// script we ship draws. Used by the text rasteriser; all calls must hold Lock().
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct _TTF_Font;

namespace eng {

// Script tests used by font choice and line breaking.
bool IsThai(uint32_t cp);
bool IsHangul(uint32_t cp);
bool IsKana(uint32_t cp);
bool IsHan(uint32_t cp);  // ideographs, CJK punctuation and full-width forms

enum class FontFace : uint8_t { Latin, LatinAlt, Thai, CjkJp, CjkKr, CjkSc, CjkTc, Count };

class FontLibrary {
public:
    static FontLibrary& Get();
    std::mutex& Lock() { return mutex_; }

    // Opened face at the pixel size, or null when the face's file is not installed.
    _TTF_Font* Open(FontFace face, bool bold, int pixelSize);
    // The face that should draw the code point. `hanFace` is the CJK face for Han ideographs in this text
    // (Japanese text wants the JP forms, Korean the KR ones). Falls back across every face that has a glyph.
    FontFace Pick(uint32_t cp, FontFace hanFace, bool bold, int pixelSize);
    // True when at least one face was found on disk.
    bool AnyFont();
    // Forgets the search result and the opened faces (tests change FINMERRY_FONT_DIR).
    void Reset();
    // Replaces the searched folders (empty: FINMERRY_FONT_DIR, then the user's and the system's font folders).
    // Takes effect at the next Reset().
    void SetSearchDirs(std::vector<std::string> dirs) { searchDirs_ = std::move(dirs); }

private:
    FontLibrary() = default;
    void Search();
    std::string FileFor(FontFace face, bool bold, int* index);

    std::mutex mutex_;
    bool searched_ = false;
    bool ttfReady_ = false;
    bool warnedNone_ = false;
    std::vector<std::string> searchDirs_;
    std::map<std::string, std::string> files_;  // file name -> full path
    std::map<uint64_t, _TTF_Font*> open_;       // (face, bold, size) -> font; null caches a failure
};

}  // namespace eng
