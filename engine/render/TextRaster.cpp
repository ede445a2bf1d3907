// Text layout: UTF-8 is decoded, each code point gets a face that has its glyph, lines break greedily where
// the script allows (LineBreak.h: spaces, CJK and Thai rules), then every same-face run is
// drawn into one white picture. A run whose glyphs are all plain (see FontLibrary's glyph cache) and whose
// neighbouring pairs have been checked against SDL_ttf is composed from the cached glyph coverage: no font
// call and no allocation once the glyphs are known. Any other run is shaped and rendered by SDL_ttf.
// Layout buffers live in one scratch object guarded by the font library's lock and keep their capacity.
#include "engine/render/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/LineBreak.h"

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

bool IsSpace(uint32_t cp) { return IsSpaceChar(cp); }
bool IsCombining(uint32_t cp) { return IsCombiningMark(cp); }

// Code points whose placement depends on their neighbours (marks, joining and reordering scripts, conjoining
// jamo, emoji sequences): their runs are always shaped by SDL_ttf.
bool MayShape(uint32_t cp) {
    auto in = [cp](uint32_t lo, uint32_t hi) { return cp >= lo && cp <= hi; };
    return IsCombining(cp) || IsThai(cp) || in(0x0590, 0x08FF) || in(0x0900, 0x0DFF) || in(0x0E80, 0x109F) ||
           in(0x1100, 0x11FF) || in(0x1780, 0x18AF) || in(0x1DC0, 0x1DFF) || in(0x200B, 0x200F) ||
           in(0xA960, 0xA97F) || in(0xD7B0, 0xD7FF) || in(0xFB1D, 0xFDFF) || in(0xFE20, 0xFE2F) ||
           in(0xFE70, 0xFEFF) || cp >= 0x1F000;
}

struct Layout {
    std::vector<uint32_t> cps;
    std::vector<uint8_t> breaks;                   // per code point: a line may start here (LineBreak.h)
    std::vector<FontFace> faces;
    std::vector<const CachedGlyph*> glyphs;        // per code point; null when the face is missing
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) without trailing spaces
    std::vector<int> lineWidths;
    std::vector<uint8_t> run;                      // coverage of one composed run
    std::string scratch;
    int ascent = 0, descent = 0, lineSkip = 0;
    float width = 0, height = 0, lineAdvance = 0;

    void Clear() {
        cps.clear();
        breaks.clear();
        faces.clear();
        glyphs.clear();
        lines.clear();
        lineWidths.clear();
        ascent = descent = lineSkip = 0;
        width = height = lineAdvance = 0;
    }
};

// Every call holds the font library's lock, so one scratch layout serves them all.
Layout& ScratchLayout() {
    static Layout* layout = new Layout();  // lives for the process, like the font library
    return *layout;
}

// Bounds of a run set from cached glyphs, in SDL_ttf's terms: pen at 0 on the top line, boxes placed at
// pen + left and ascent - top, the pen end counted in the width.
struct RunBox {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    int Width() const { return maxx - minx; }
};

RunBox Measure(const CachedGlyph* const* g, size_t n, int ascent) {
    RunBox box;
    int pen = 0;
    for (size_t k = 0; k < n; ++k) {
        const int bx = pen + g[k]->left, by = ascent - g[k]->top;
        box.minx = std::min(box.minx, bx);
        box.maxx = std::max(box.maxx, bx + g[k]->width);
        box.miny = std::min(box.miny, by);
        box.maxy = std::max(box.maxy, by + g[k]->rows);
        pen += g[k]->advance;
    }
    box.maxx = std::max(box.maxx, pen);
    return box;
}

// Composes the run's coverage into `out` (box.Width() x box height, row after row). Overlapping glyphs
// combine as SDL_ttf combines them within one rendered string (the larger bits of either).
void Compose(const FontLibrary& lib, const CachedGlyph* const* g, size_t n, int ascent, const RunBox& box,
             std::vector<uint8_t>& out) {
    const int w = box.Width(), h = box.maxy - box.miny;
    out.assign(size_t(std::max(0, w)) * size_t(std::max(0, h)), 0);
    int pen = 0;
    for (size_t k = 0; k < n; ++k) {
        const CachedGlyph& gl = *g[k];
        const int x0 = pen + gl.left - box.minx, y0 = ascent - gl.top - box.miny;
        const uint8_t* src = lib.Coverage(gl);
        for (int y = 0; y < gl.rows; ++y) {
            uint8_t* dst = out.data() + size_t(y0 + y) * size_t(w) + size_t(x0);
            const uint8_t* s = src + size_t(y) * size_t(gl.width);
            for (int x = 0; x < gl.width; ++x) dst[x] |= s[x];
        }
        pen += gl.advance;
    }
}

// Alpha of an ARGB8888 surface pixel, 0 outside it.
uint32_t SurfaceAlpha(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24;
}

class Shaper {
public:
    Shaper(FontLibrary& lib, const TextStyle& style)
        : lib_(lib), bold_(style.bold), size_(std::max(1, int(std::lround(style.size)))) {}

    TTF_Font* Font(FontFace f) { return lib_.Open(f, bold_, size_); }
    int Size() const { return size_; }
    bool Bold() const { return bold_; }

    // End of the same-face run that starts at i (and stops at b).
    static size_t RunEnd(const Layout& L, size_t i, size_t b) {
        size_t j = i;
        while (j < b && L.faces[j] == L.faces[i]) ++j;
        return j;
    }

    // True when cps[i, j) can be set from cached glyphs; checks each new neighbouring pair once.
    bool Composable(Layout& L, size_t i, size_t j) {
        for (size_t k = i; k < j; ++k)
            if (L.glyphs[k] == nullptr || !L.glyphs[k]->plain) return false;
        for (size_t k = i + 1; k < j; ++k) {
            int known = lib_.PairPlain(*L.glyphs[k - 1], *L.glyphs[k]);
            if (known < 0) known = CheckPair(L, k - 1) ? 1 : 0;
            if (known == 0) return false;
        }
        return true;
    }

    // Pixel width of the run cps[i, j) of one face.
    int RunWidth(Layout& L, size_t i, size_t j) {
        const FontMetrics* m = lib_.Metrics(L.faces[i], bold_, size_);
        if (m == nullptr) return 0;
        if (Composable(L, i, j)) return Measure(&L.glyphs[i], j - i, m->ascent).Width();
        L.scratch.clear();
        for (size_t k = i; k < j; ++k) Encode(L.cps[k], L.scratch);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(Font(L.faces[i]), L.scratch.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Pixel width of cps[a, b), measured run by run.
    int Width(Layout& L, size_t a, size_t b) {
        int total = 0;
        for (size_t i = a; i < b;) {
            const size_t j = RunEnd(L, i, b);
            total += RunWidth(L, i, j);
            i = j;
        }
        return total;
    }

private:
    // Renders the pair at k, k + 1 with SDL_ttf and compares it with the two cached glyphs set side by side:
    // a kerning pair, a ligature or any other shaping shows up as a different picture.
    bool CheckPair(Layout& L, size_t k) {
        const CachedGlyph* pair[2] = {L.glyphs[k], L.glyphs[k + 1]};
        bool same = false;
        TTF_Font* font = Font(L.faces[k]);
        const FontMetrics* m = lib_.Metrics(L.faces[k], bold_, size_);
        L.scratch.clear();
        Encode(L.cps[k], L.scratch);
        Encode(L.cps[k + 1], L.scratch);
        SDL_Surface* surf = font != nullptr && m != nullptr
                                ? TTF_RenderUTF8_Blended(font, L.scratch.c_str(), SDL_Color{255, 255, 255, 255})
                                : nullptr;
        SDL_Surface* conv = surf;
        if (surf != nullptr && surf->format->format != SDL_PIXELFORMAT_ARGB8888)
            conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        if (conv != nullptr) {
            const RunBox box = Measure(pair, 2, m->ascent);
            if (conv->w == box.Width()) {
                Compose(lib_, pair, 2, m->ascent, box, L.run);
                const int rows = box.maxy - box.miny;
                same = true;
                SDL_LockSurface(conv);
                for (int y = 0; same && y < std::max(rows, conv->h); ++y)
                    for (int x = 0; x < conv->w; ++x) {
                        const uint32_t mine = y < rows ? L.run[size_t(y) * size_t(conv->w) + size_t(x)] : 0;
                        if (mine != SurfaceAlpha(conv, x, y)) {
                            same = false;
                            break;
                        }
                    }
                SDL_UnlockSurface(conv);
            }
        }
        if (conv != nullptr && conv != surf) SDL_FreeSurface(conv);
        if (surf != nullptr) SDL_FreeSurface(surf);
        lib_.SetPairPlain(*pair[0], *pair[1], same);
        return same;
    }

    FontLibrary& lib_;
    bool bold_;
    int size_;
};

bool CanBreakBefore(const Layout& L, size_t i) { return L.breaks[i] != 0; }

size_t TrimEnd(const Layout& L, size_t a, size_t b) {
    while (b > a && IsSpace(L.cps[b - 1])) --b;
    return b;
}

bool DoLayout(std::string_view utf8, const TextStyle& style, float maxWidth, Layout& L, Shaper& shaper) {
    L.Clear();
    Decode(utf8, L.cps);
    if (L.cps.empty()) return false;
    FindLineBreaks(L.cps, L.breaks);
    FontLibrary& lib = FontLibrary::Get();
    if (!lib.AnyFont()) return false;

    FontFace han = FontFace::CjkSc;
    for (uint32_t cp : L.cps) {
        if (IsKana(cp)) { han = FontFace::CjkJp; break; }
        if (IsHangul(cp)) { han = FontFace::CjkKr; break; }
    }
    L.faces.resize(L.cps.size());
    L.glyphs.resize(L.cps.size());
    FontFace last = FontFace::Latin;
    bool haveLast = false;
    for (size_t i = 0; i < L.cps.size(); ++i) {
        uint32_t cp = L.cps[i];
        if ((IsSpace(cp) || cp == '\n' || IsCombining(cp)) && haveLast) {
            L.faces[i] = last;  // spaces and marks stay in the run they belong to
        } else {
            last = L.faces[i] = lib.PickCached(cp, han, shaper.Bold(), shaper.Size());
            haveLast = true;
        }
        L.glyphs[i] = cp == '\n' ? nullptr : lib.Glyph(L.faces[i], shaper.Bold(), shaper.Size(), cp, MayShape(cp));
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
        bool overflowing = false;  // a word wider than the line runs on to the next break
        auto cutAt = [&](size_t cut) {
            end = cut;
            next = cut;
            while (next < n && IsSpace(L.cps[next])) ++next;  // the break eats its spaces
        };
        for (; i < n; ++i) {
            if (L.cps[i] == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (!wrap) continue;
            if (i > start && CanBreakBefore(L, i)) {
                if (overflowing) {
                    cutAt(i);
                    break;
                }
                lastBreak = i;
            }
            if (IsSpace(L.cps[i]) || overflowing) continue;
            if (shaper.Width(L, start, i + 1) <= limit) continue;
            if (lastBreak > start) {
                cutAt(lastBreak);
                break;
            }
            if (!style.breakWords) {
                overflowing = true;
                continue;
            }
            // Cut inside the word, before this character.
            size_t cut = i;
            while (cut > start && IsCombining(L.cps[cut])) --cut;
            if (cut == start) cut = std::min(n, start + 1);  // a single glyph wider than the box
            while (cut < n && IsCombining(L.cps[cut])) ++cut;
            cutAt(cut);
            break;
        }
        L.lines.emplace_back(start, TrimEnd(L, start, end));
        if (next > n) break;
        start = next;
        if (start == n && L.cps[n - 1] != '\n') break;
    }

    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && L.faces[i] == L.faces[i - 1]) continue;
        const FontMetrics* m = lib.Metrics(L.faces[i], shaper.Bold(), shaper.Size());
        if (m == nullptr) continue;
        L.ascent = std::max(L.ascent, m->ascent);
        L.descent = std::max(L.descent, m->descent);
        L.lineSkip = std::max(L.lineSkip, m->lineSkip);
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

// Puts coverage over what the picture already holds (runs may overlap a little).
inline void Over(uint8_t& d, uint32_t a) { d = uint8_t(d + a - (d * a + 127) / 255); }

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
            Over(img.rgba[(size_t(ty) * size_t(img.width) + size_t(tx)) * 4 + 3], a);
        }
    }
    SDL_UnlockSurface(conv);
    if (conv != surf) SDL_FreeSurface(conv);
}

void CopyCoverage(const std::vector<uint8_t>& run, int w, int h, Image& img, int x0, int y0) {
    for (int y = 0; y < h; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= img.height) continue;
        const uint8_t* row = run.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const int tx = x0 + x;
            if (row[x] == 0 || tx < 0 || tx >= img.width) continue;
            Over(img.rgba[(size_t(ty) * size_t(img.width) + size_t(tx)) * 4 + 3], row[x]);
        }
    }
}

// A picture of the size, white and clear, reusing `out`'s Image (and its pixel capacity) when nobody else
// holds it. The id stays the same; the version moves on.
Image& PrepareImage(TextImage& out, int w, int h) {
    if (!out.image || out.image.use_count() != 1) {
        auto fresh = std::make_shared<Image>();
        fresh->id = out.image ? out.image->id : NextImageId();
        fresh->version = out.image ? out.image->version : 0;
        out.image = std::move(fresh);
    }
    Image& img = *out.image;
    img.width = w;
    img.height = h;
    ++img.version;
    const size_t n = size_t(w) * size_t(h) * 4;
    img.rgba.resize(n);
    static constexpr uint8_t kClearWhite[4] = {255, 255, 255, 0};
    for (size_t p = 0; p < n; p += 4) std::memcpy(&img.rgba[p], kClearWhite, 4);
    return img;
}

}  // namespace

namespace {

// Draws the laid-out text L (laid out with `style` and `shaper`) into `out`.
void Draw(bool laidOut, Layout& L, const TextStyle& style, Shaper& shaper, TextImage& out) {
    FontLibrary& lib = FontLibrary::Get();
    out.width = laidOut ? L.width : 0;
    out.height = laidOut ? L.height : 0;
    out.lines = laidOut ? int(L.lines.size()) : 0;
    out.drawn.clear();
    if (laidOut) {
        for (size_t li = 0; li < L.lines.size(); ++li) {
            if (li > 0) out.drawn += '\n';
            for (size_t k = L.lines[li].first; k < L.lines[li].second; ++k) Encode(L.cps[k], out.drawn);
        }
    }
    out.size = float(shaper.Size());
    const int w = int(std::ceil(out.width)), h = int(std::ceil(out.height));
    if (!laidOut || w <= 0 || h <= 0) {
        if (out.image) PrepareImage(out, 0, 0);
        return;
    }
    Image& img = PrepareImage(out, w, h);

    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < L.lines.size(); ++li) {
        auto [a, b] = L.lines[li];
        int x = 0;
        if (style.align == TextAlign::Center) x = (w - L.lineWidths[li]) / 2;
        else if (style.align == TextAlign::Right) x = w - L.lineWidths[li];
        int top = int(std::lround(L.lineAdvance * float(li)));
        for (size_t i = a; i < b;) {
            const size_t j = Shaper::RunEnd(L, i, b);
            const FontMetrics* m = lib.Metrics(L.faces[i], shaper.Bold(), shaper.Size());
            if (m == nullptr) {
                i = j;
                continue;
            }
            const int runTop = top + L.ascent - m->ascent;
            if (shaper.Composable(L, i, j)) {
                const RunBox box = Measure(&L.glyphs[i], j - i, m->ascent);
                Compose(lib, &L.glyphs[i], j - i, m->ascent, box, L.run);
                CopyCoverage(L.run, box.Width(), box.maxy - box.miny, img, x, runTop);
                x += box.Width();
            } else {
                L.scratch.clear();
                for (size_t k = i; k < j; ++k) Encode(L.cps[k], L.scratch);
                TTF_Font* font = shaper.Font(L.faces[i]);
                int rw = 0, rh = 0;
                if (font != nullptr && TTF_SizeUTF8(font, L.scratch.c_str(), &rw, &rh) == 0) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, L.scratch.c_str(), white)) {
                        CopyCoverage(s, img, x, runTop);
                        SDL_FreeSurface(s);
                    }
                    x += rw;
                }
            }
            i = j;
        }
    }
}

// Whether the laid-out text L at em `size` is inside the box (a side <= 0 is not limited).
bool Fits(const Layout& L, float size, Vec2 box) {
    constexpr float kSlack = 0.5f;
    if (L.lines.empty()) return true;
    if (box.x > 0 && L.width > box.x + kSlack) return false;
    const float ink = L.lineAdvance * float(L.lines.size() - 1) + size;
    return box.y <= 0 || ink <= box.y + kSlack;
}

}  // namespace

void RasterizeText(std::string_view utf8, const TextStyle& style, float maxWidth, TextImage& out) {
    FontLibrary& lib = FontLibrary::Get();
    std::lock_guard<std::mutex> lock(lib.Lock());
    Layout& L = ScratchLayout();
    Shaper shaper(lib, style);
    const bool laidOut = DoLayout(utf8, style, maxWidth, L, shaper);
    Draw(laidOut, L, style, shaper, out);
    out.fits = true;
}

void RasterizeTextToFit(std::string_view utf8, const TextStyle& style, Vec2 box, float minSize, TextImage& out) {
    FontLibrary& lib = FontLibrary::Get();
    std::lock_guard<std::mutex> lock(lib.Lock());
    Layout& L = ScratchLayout();
    const float wrapWidth = style.wrap ? box.x : 0;
    TextStyle s = style;
    auto layoutAt = [&](int size, Shaper& shaper) {
        const bool laidOut = DoLayout(utf8, s, wrapWidth, L, shaper);
        return std::pair{laidOut, !laidOut || Fits(L, float(size), box)};
    };
    {
        Shaper shaper(lib, s);
        const auto [laidOut, fits] = layoutAt(shaper.Size(), shaper);
        if (fits) {
            Draw(laidOut, L, s, shaper, out);
            out.fits = true;
            return;
        }
    }
    // The largest whole pixel size in [floor, size) that fits; the sizes are few, so a binary search
    // keeps a shrinking counter to a handful of layouts.
    const int full = std::max(1, int(std::lround(style.size)));
    const int floor = std::clamp(int(std::ceil(minSize)), 1, full);
    int lo = floor, hi = full - 1, best = 0;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        s.size = float(mid);
        Shaper shaper(lib, s);
        if (layoutAt(mid, shaper).second) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    s.size = float(best > 0 ? best : floor);
    if (best == 0 && style.wrap) s.breakWords = true;  // the last resort: cut the words that still overflow
    Shaper shaper(lib, s);
    const auto [laidOut, fits] = layoutAt(int(s.size), shaper);
    Draw(laidOut, L, s, shaper, out);
    out.fits = fits && !s.breakWords;
}

TextImage RasterizeText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    TextImage out;
    RasterizeText(utf8, style, maxWidth, out);
    return out;
}

Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    FontLibrary& lib = FontLibrary::Get();
    std::lock_guard<std::mutex> lock(lib.Lock());
    Layout& L = ScratchLayout();
    Shaper shaper(lib, style);
    if (!DoLayout(utf8, style, maxWidth, L, shaper)) return {};
    return {L.width, L.height};
}

}  // namespace eng
