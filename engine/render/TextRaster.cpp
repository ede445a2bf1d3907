// Text layout: UTF-8 is decoded, each code point gets a face that has its glyph, lines break greedily at
// spaces (and between any two characters of scripts written without spaces), then every same-face run is
// rendered by SDL_ttf and its coverage copied into one white picture.
#include "engine/render/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace eng {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

void Decode(std::string_view s, std::vector<uint32_t>& out) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = kReplacement;
        int len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;  // resynchronise on the next byte
            continue;
        }
        i += size_t(len);
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        if (cp < 0x20 && cp != '\n') continue;
        out.push_back(cp);
    }
}

void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == 0x3000 || cp == 0xA0; }

bool IsCombining(uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
           (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D;
}

// Punctuation that must not start a line, and that must not end one.
bool NoBreakBefore(uint32_t cp) {
    static const char32_t kClosing[] = U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09"
                                       U"\u300D\u300F\u3011\u3009\u300B\u3015\u2026\uFF05\u30FC\u30FB";
    for (char32_t c : kClosing)
        if (c != 0 && c == cp) return true;
    return IsCombining(cp);
}
bool NoBreakAfter(uint32_t cp) {
    static const char32_t kOpening[] = U"([{\uFF08\u300C\u300E\u3010\u3008\u300A\u3014";
    for (char32_t c : kOpening)
        if (c != 0 && c == cp) return true;
    return false;
}

bool BreaksAnywhere(uint32_t cp) { return IsHan(cp) || IsKana(cp) || IsHangul(cp) || IsThai(cp); }

struct Layout {
    std::vector<uint32_t> cps;
    std::vector<FontFace> faces;
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) without trailing spaces
    std::vector<int> lineWidths;
    std::string scratch;
    int ascent = 0, descent = 0, lineSkip = 0;
    float width = 0, height = 0, lineAdvance = 0;
};

class Shaper {
public:
    Shaper(FontLibrary& lib, const TextStyle& style)
        : lib_(lib), bold_(style.bold), size_(std::max(1, int(std::lround(style.size)))) {}

    TTF_Font* Font(FontFace f) { return lib_.Open(f, bold_, size_); }
    int Size() const { return size_; }
    bool Bold() const { return bold_; }

    // Pixel width of cps[a, b), measured run by run.
    int Width(Layout& L, size_t a, size_t b) {
        int total = 0;
        size_t i = a;
        while (i < b) {
            size_t j = i;
            L.scratch.clear();
            while (j < b && L.faces[j] == L.faces[i]) Encode(L.cps[j++], L.scratch);
            int w = 0, h = 0;
            if (TTF_Font* font = Font(L.faces[i]); font != nullptr && TTF_SizeUTF8(font, L.scratch.c_str(), &w, &h) == 0)
                total += w;
            i = j;
        }
        return total;
    }

private:
    FontLibrary& lib_;
    bool bold_;
    int size_;
};

bool CanBreakBefore(const Layout& L, size_t i) {
    uint32_t prev = L.cps[i - 1], cur = L.cps[i];
    if (IsSpace(cur) || NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
    if (IsSpace(prev)) return true;
    return BreaksAnywhere(cur) || BreaksAnywhere(prev);
}

size_t TrimEnd(const Layout& L, size_t a, size_t b) {
    while (b > a && IsSpace(L.cps[b - 1])) --b;
    return b;
}

bool DoLayout(std::string_view utf8, const TextStyle& style, float maxWidth, Layout& L, Shaper& shaper) {
    Decode(utf8, L.cps);
    if (L.cps.empty()) return false;
    FontLibrary& lib = FontLibrary::Get();
    if (!lib.AnyFont()) return false;

    FontFace han = FontFace::CjkSc;
    for (uint32_t cp : L.cps) {
        if (IsKana(cp)) { han = FontFace::CjkJp; break; }
        if (IsHangul(cp)) { han = FontFace::CjkKr; break; }
    }
    L.faces.resize(L.cps.size());
    FontFace last = FontFace::Latin;
    bool haveLast = false;
    for (size_t i = 0; i < L.cps.size(); ++i) {
        uint32_t cp = L.cps[i];
        if ((IsSpace(cp) || cp == '\n' || IsCombining(cp)) && haveLast) {
            L.faces[i] = last;  // spaces and marks stay in the run they belong to
            continue;
        }
        last = L.faces[i] = lib.Pick(cp, han, shaper.Bold(), shaper.Size());
        haveLast = true;
    }

    bool wrap = style.wrap && maxWidth > 0;
    int limit = wrap ? int(std::floor(maxWidth)) : 0;
    size_t n = L.cps.size();
    size_t start = 0;
    while (start <= n) {
        size_t i = start;
        size_t lastBreak = start;
        size_t end = n;
        size_t next = n + 1;
        for (; i < n; ++i) {
            if (L.cps[i] == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (!wrap) continue;
            if (i > start && CanBreakBefore(L, i)) lastBreak = i;
            if (IsSpace(L.cps[i])) continue;
            if (shaper.Width(L, start, i + 1) <= limit) continue;
            // Overflow: break at the last opportunity, else inside the word before this character.
            size_t cut = lastBreak > start ? lastBreak : i;
            while (cut > start && IsCombining(L.cps[cut])) --cut;
            if (cut == start) cut = std::min(n, start + 1);  // a single glyph wider than the box
            while (cut < n && IsCombining(L.cps[cut])) ++cut;
            end = cut;
            next = cut;
            while (next < n && IsSpace(L.cps[next])) ++next;  // the break eats its spaces
            break;
        }
        L.lines.emplace_back(start, TrimEnd(L, start, end));
        if (next > n) break;
        start = next;
        if (start == n && L.cps[n - 1] != '\n') break;
    }

    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && L.faces[i] == L.faces[i - 1]) continue;
        TTF_Font* font = shaper.Font(L.faces[i]);
        if (font == nullptr) continue;
        L.ascent = std::max(L.ascent, TTF_FontAscent(font));
        L.descent = std::max(L.descent, -TTF_FontDescent(font));
        L.lineSkip = std::max(L.lineSkip, TTF_FontLineSkip(font));
    }
    L.lineAdvance = float(L.lineSkip) * style.lineSpacing;
    int widest = 0;
    for (auto [a, b] : L.lines) {
        L.lineWidths.push_back(shaper.Width(L, a, b));
        widest = std::max(widest, L.lineWidths.back());
    }
    L.width = float(widest);
    L.height = L.lineAdvance * float(L.lines.size() - 1) + float(L.ascent + L.descent);
    return true;
}

void CopyCoverage(SDL_Surface* surf, Image& img, int x0, int y0) {
    SDL_Surface* conv = surf;
    if (surf->format->format != SDL_PIXELFORMAT_ARGB8888) conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (conv == nullptr) return;
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= img.height) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= img.width) continue;
            uint32_t a = row[x] >> 24;
            if (a == 0) continue;
            uint8_t& d = img.rgba[(size_t(ty) * size_t(img.width) + size_t(tx)) * 4 + 3];
            d = uint8_t(d + a - (d * a + 127) / 255);
        }
    }
    SDL_UnlockSurface(conv);
    if (conv != surf) SDL_FreeSurface(conv);
}

}  // namespace

TextImage RasterizeText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    FontLibrary& lib = FontLibrary::Get();
    std::lock_guard<std::mutex> lock(lib.Lock());
    Layout L;
    Shaper shaper(lib, style);
    TextImage out;
    if (!DoLayout(utf8, style, maxWidth, L, shaper)) return out;
    out.width = L.width;
    out.height = L.height;
    int w = int(std::ceil(L.width)), h = int(std::ceil(L.height));
    if (w <= 0 || h <= 0) return out;
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->id = NextImageId();
    img->rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (size_t p = 0; p < img->rgba.size(); p += 4) img->rgba[p] = img->rgba[p + 1] = img->rgba[p + 2] = 255;

    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < L.lines.size(); ++li) {
        auto [a, b] = L.lines[li];
        int x = 0;
        if (style.align == TextAlign::Center) x = (w - L.lineWidths[li]) / 2;
        else if (style.align == TextAlign::Right) x = w - L.lineWidths[li];
        int top = int(std::lround(L.lineAdvance * float(li)));
        size_t i = a;
        while (i < b) {
            size_t j = i;
            L.scratch.clear();
            while (j < b && L.faces[j] == L.faces[i]) Encode(L.cps[j++], L.scratch);
            TTF_Font* font = shaper.Font(L.faces[i]);
            int rw = 0, rh = 0;
            if (font != nullptr && TTF_SizeUTF8(font, L.scratch.c_str(), &rw, &rh) == 0) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, L.scratch.c_str(), white)) {
                    CopyCoverage(s, *img, x, top + L.ascent - TTF_FontAscent(font));
                    SDL_FreeSurface(s);
                }
                x += rw;
            }
            i = j;
        }
    }
    out.image = std::move(img);
    return out;
}

Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    FontLibrary& lib = FontLibrary::Get();
    std::lock_guard<std::mutex> lock(lib.Lock());
    Layout L;
    Shaper shaper(lib, style);
    if (!DoLayout(utf8, style, maxWidth, L, shaper)) return {};
    return {L.width, L.height};
}

}  // namespace eng
