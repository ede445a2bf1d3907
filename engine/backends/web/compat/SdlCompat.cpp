// The SDL, SDL_ttf and SDL_image calls of SDL.h, SDL_ttf.h and SDL_image.h for the browser build.
#include "SDL.h"
#include "SDL_image.h"
#include "SDL_ttf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace {

// One message per thread, so a failure on a loading thread does not overwrite another's. The
// pointer SDL_GetError hands out holds only until this thread sets its next error.
thread_local std::string g_error;

void Fail(std::string why) { g_error = std::move(why); }

// Gives back false only when the file cannot be opened. An empty file succeeds with an empty
// vector, which is why the font loader checks for that separately.
bool ReadFile(const char* path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Next code point of UTF-8 text (U+FFFD for a broken sequence).
uint32_t NextCodePoint(const unsigned char*& p) {
    const uint32_t c = *p++;
    if (c < 0x80) return c;
    // Number of continuation bytes the lead byte announces; -1 marks a stray continuation byte,
    // which is used up alone as one U+FFFD.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is left unread, so it starts the next code point. This also keeps a
        // sequence cut short by the closing NUL from stepping over it and past the end of the
        // text.
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

}  // namespace

// ------------------------------------------------------------------------------------------- surfaces

SDL_Surface* SDL_CreateSurface(int w, int h, Uint32 format) {
    if (w < 0 || h < 0) return nullptr;
    auto* s = new SDL_Surface{};
    s->formatStore.format = format;
    // The surface points into itself, so it must be handled by pointer: a copy by value would
    // still refer to the first one's format.
    s->format = &s->formatStore;
    s->w = w;
    s->h = h;
    s->pitch = w * 4;
    // At least one pixel is allocated, so an empty run of text or a zero-sized picture still has a
    // buffer.
    s->pixels = std::calloc(size_t(std::max(1, w * h)), 4);
    return s;
}

// Always makes a new surface, even when the formats match; the source stays with the caller, who
// frees both.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 format, Uint32) {
    if (src == nullptr) return nullptr;
    SDL_Surface* out = SDL_CreateSurface(src->w, src->h, format);
    const bool swap = src->format->format != format;
    for (int y = 0; y < src->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < src->w; ++x) {
            const Uint32 p = in[x];
            // The two known formats differ only in where red and blue sit, so one exchange serves
            // both directions: 0xFF112233 becomes 0xFF332211, with alpha and green untouched.
            to[x] = swap ? (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16) : p;
        }
    }
    return out;
}

void SDL_FreeSurface(SDL_Surface* surface) {
    if (surface == nullptr) return;
    std::free(surface->pixels);
    delete surface;
}

const char* SDL_GetError() { return g_error.c_str(); }
void SDL_SetErrorText(const char* text) { g_error = text != nullptr ? text : ""; }

// ------------------------------------------------------------------------------------------- streams

struct SDL_RWops {
    std::vector<unsigned char> owned;
    const unsigned char* data = nullptr;
    size_t size = 0;
};

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    if (mode == nullptr || mode[0] != 'r') {
        Fail("only reading streams are supported");
        return nullptr;
    }
    auto rw = std::make_unique<SDL_RWops>();
    if (!ReadFile(file, rw->owned)) {
        Fail(std::string("cannot open ") + file);
        return nullptr;
    }
    rw->data = rw->owned.data();
    rw->size = rw->owned.size();
    return rw.release();
}

// The bytes are borrowed, not copied: they must outlive the stream, and closing it does not free
// them.
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    if (mem == nullptr || size < 0) return nullptr;
    auto* rw = new SDL_RWops;
    rw->data = static_cast<const unsigned char*>(mem);
    rw->size = size_t(size);
    return rw;
}

// There is no read position to move, since SDL_RWData hands out the whole buffer; the offset is
// echoed as if the seek had worked.
long long SDL_RWseek(SDL_RWops*, long long offset, int) { return offset; }

int SDL_RWclose(SDL_RWops* rw) {
    delete rw;
    return 0;
}

const unsigned char* SDL_RWData(SDL_RWops* rw, size_t* size) {
    *size = rw != nullptr ? rw->size : 0;
    return rw != nullptr ? rw->data : nullptr;
}

// ------------------------------------------------------------------------------------------- pictures

SDL_Surface* IMG_Load(const char* file) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(file, bytes)) {
        Fail(std::string("cannot open ") + file);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so a grey or RGB picture
    // also arrives as R, G, B, A bytes, matching SDL_PIXELFORMAT_RGBA32. The file's own channel
    // count in n is not used.
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (rgba == nullptr) {
        Fail(stbi_failure_reason());
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
    // One copy is enough because the surface's pitch is exactly w * 4, with no padding between
    // rows.
    std::memcpy(s->pixels, rgba, size_t(w) * size_t(h) * 4);
    stbi_image_free(rgba);
    return s;
}

SDL_Surface* IMG_LoadSVG_RW(SDL_RWops*) {
    Fail("SVG pictures are baked into the picture cache by the build, and this one is not there");
    return nullptr;
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int, int) { return IMG_LoadSVG_RW(src); }

// ------------------------------------------------------------------------------------------- fonts

struct _TTF_Font {
    // `info` keeps raw pointers into these bytes, so each font holds a share of them for as long
    // as it lives.
    std::shared_ptr<const std::vector<unsigned char>> file;
    stbtt_fontinfo info{};
    float scale = 1;
    int ascent = 0, descent = 0, lineSkip = 0, height = 0;
    bool bold = false;
};

namespace {

std::mutex g_fontFilesMutex;
// Font files stay loaded once read: faces of many sizes share them.
std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> g_fontFiles;
bool g_ttfInit = false;

struct GlyphBox {
    int glyph = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // from the pen, y down
    int advance = 0;
};

// Measures a glyph at the font's present size and style. Layout, Draw and TTF_GlyphMetrics32 all
// rely on these numbers, so a change here moves both the measured and the drawn text.
GlyphBox BoxOf(const TTF_Font* font, int glyph) {
    GlyphBox b;
    b.glyph = glyph;
    stbtt_GetGlyphBitmapBox(&font->info, glyph, font->scale, font->scale, &b.x0, &b.y0, &b.x1, &b.y1);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&font->info, glyph, &adv, &lsb);
    b.advance = int(std::lround(float(adv) * font->scale));
    // Bold is drawn as a second copy one pixel to the right, so the box and the advance grow by
    // one. A glyph without ink, such as a space, keeps its advance.
    if (font->bold && b.x1 > b.x0) {
        b.x1 += 1;
        b.advance += 1;
    }
    return b;
}

struct Run {
    std::vector<GlyphBox> boxes;
    std::vector<int> pens;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Lays the glyphs on the pen: the picture spans from min(0, first ink) to max(pen end, last ink), and from
// min(0, highest ink) to max(font height, lowest ink) against the top line.
void Layout(const TTF_Font* font, const uint32_t* cps, size_t n, Run& run) {
    run.boxes.clear();
    run.pens.clear();
    run.minX = 0;
    run.minY = 0;
    run.maxY = font->height;
    int pen = 0;
    run.maxX = 0;
    for (size_t i = 0; i < n; ++i) {
        // A code point the font lacks maps to glyph 0, the font's own missing-glyph shape, so it
        // still takes its place in the run.
        const GlyphBox b = BoxOf(font, stbtt_FindGlyphIndex(&font->info, int(cps[i])));
        // Boxes count y from the baseline, so adding the ascent turns them into rows from the top
        // line: with ascent 20, a y0 of -15 starts at row 5.
        if (b.x1 > b.x0) {
            run.minX = std::min(run.minX, pen + b.x0);
            run.maxX = std::max(run.maxX, pen + b.x1);
            run.minY = std::min(run.minY, font->ascent + b.y0);
            run.maxY = std::max(run.maxY, font->ascent + b.y1);
        }
        run.boxes.push_back(b);
        run.pens.push_back(pen);
        pen += b.advance;
        run.maxX = std::max(run.maxX, pen);
    }
}

// Paints a run that Layout made with the same font, size and style. The surface spans every inked
// box, so pixels are written without clipping; changing the font in between would break that.
SDL_Surface* Draw(const TTF_Font* font, const Run& run, SDL_Color fg) {
    SDL_Surface* s = SDL_CreateSurface(run.maxX - run.minX, run.maxY - run.minY, SDL_PIXELFORMAT_ARGB8888);
    std::vector<unsigned char> coverage;
    const Uint32 rgb = (Uint32(fg.r) << 16) | (Uint32(fg.g) << 8) | Uint32(fg.b);
    for (size_t i = 0; i < run.boxes.size(); ++i) {
        const GlyphBox& b = run.boxes[i];
        // Takes back the column BoxOf added for bold, since stb renders the plain glyph; the
        // second pass fills that column.
        const int gw = b.x1 - b.x0 - (font->bold ? 1 : 0), gh = b.y1 - b.y0;
        if (gw <= 0 || gh <= 0) continue;
        coverage.assign(size_t(gw) * size_t(gh), 0);
        stbtt_MakeGlyphBitmap(&font->info, coverage.data(), gw, gh, gw, font->scale, font->scale, b.glyph);
        // Subtracting minX and minY moves the run's corner to 0, 0. If the first glyph reaches 2
        // pixels left of the pen, minX is -2 and the pen's origin lands in column 2.
        const int ox = run.pens[i] + b.x0 - run.minX, oy = font->ascent + b.y0 - run.minY;
        for (int pass = 0; pass < (font->bold ? 2 : 1); ++pass)
            for (int y = 0; y < gh; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + (oy + y) * s->pitch);
                for (int x = 0; x < gw; ++x) {
                    const Uint32 a = coverage[size_t(y) * size_t(gw) + size_t(x)];
                    if (a == 0) continue;
                    Uint32& p = row[ox + x + pass];
                    // Coverage becomes the alpha and the colour is stored at full strength, not
                    // premultiplied; fg.a is ignored. OR cannot overflow the byte: 0x80 with 0x40
                    // gives 0xC0.
                    p = (((p >> 24) | a) << 24) | rgb;  // overlapping ink keeps the larger bits of either
                }
            }
    }
    return s;
}

std::vector<uint32_t> Decode(const char* text) {
    std::vector<uint32_t> cps;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) cps.push_back(NextCodePoint(p));
    return cps;
}

}  // namespace

int TTF_Init() {
    g_ttfInit = true;
    return 0;
}
int TTF_WasInit() { return g_ttfInit ? 1 : 0; }
const char* TTF_GetError() { return SDL_GetError(); }

TTF_Font* TTF_OpenFontIndex(const char* file, int ptsize, long index) {
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    {
        // Held through the read, so two threads opening the same file load it once.
        std::lock_guard<std::mutex> lock(g_fontFilesMutex);
        auto& slot = g_fontFiles[file];
        if (!slot) {
            auto data = std::make_shared<std::vector<unsigned char>>();
            if (!ReadFile(file, *data) || data->empty()) {
                // The lookup above already made an empty entry; removing it leaves the map with
                // loaded files only, and a later call tries again.
                g_fontFiles.erase(file);
                Fail(std::string("cannot read ") + file);
                return nullptr;
            }
            slot = std::move(data);
        }
        bytes = slot;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), int(index));
    auto font = std::make_unique<_TTF_Font>();
    font->file = bytes;
    if (offset < 0 || stbtt_InitFont(&font->info, bytes->data(), offset) == 0) {
        Fail(std::string("not a font (or no face ") + std::to_string(index) + "): " + file);
        return nullptr;
    }
    // Needs the initialised info, so it comes after stbtt_InitFont.
    TTF_SetFontSize(font.get(), ptsize);
    return font.release();
}

// Takes ptsize as pixels per em and rounds each measure up by itself. At 32 with 2048 units per
// em, 1900 and -500 give ascent 30 and descent -7, yet height 38 from 37.5, so height is not
// always ascent minus descent.
int TTF_SetFontSize(TTF_Font* font, int ptsize) {
    if (font == nullptr) return -1;
    font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, float(std::max(1, ptsize)));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &asc, &desc, &gap);
    font->ascent = int(std::ceil(float(asc) * font->scale));
    font->descent = int(std::ceil(float(desc) * font->scale));
    font->height = int(std::ceil(float(asc - desc) * font->scale));
    font->lineSkip = int(std::ceil(float(asc - desc + gap) * font->scale));
    return 0;
}

void TTF_CloseFont(TTF_Font* font) { delete font; }
void TTF_SetFontStyle(TTF_Font* font, int style) {
    if (font != nullptr) font->bold = (style & TTF_STYLE_BOLD) != 0;
}
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    // Answers the glyph index, not 1; zero means the font lacks the character.
    return font != nullptr ? stbtt_FindGlyphIndex(&font->info, int(ch)) : 0;
}
int TTF_FontAscent(const TTF_Font* font) { return font->ascent; }
int TTF_FontDescent(const TTF_Font* font) { return font->descent; }
int TTF_FontLineSkip(const TTF_Font* font) { return font->lineSkip; }

int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    if (font == nullptr) return -1;
    const GlyphBox b = BoxOf(font, stbtt_FindGlyphIndex(&font->info, int(ch)));
    if (minx) *minx = b.x0;
    if (maxx) *maxx = b.x1;
    // Flips to SDL_ttf's y-up metrics, so top and bottom change places: a y0 of -15 becomes a maxy
    // of 15.
    if (miny) *miny = -b.y1;
    if (maxy) *maxy = -b.y0;
    if (advance) *advance = b.advance;
    return 0;
}

SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color fg) {
    if (font == nullptr) return nullptr;
    Run run;
    Layout(font, &ch, 1, run);
    return Draw(font, run, fg);
}

// Runs the same Layout as TTF_RenderUTF8_Blended, so the size matches the surface that call makes.
// Empty text gives width 0 and the font's height.
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    if (font == nullptr || text == nullptr) return -1;
    const std::vector<uint32_t> cps = Decode(text);
    Run run;
    Layout(font, cps.data(), cps.size(), run);
    if (w) *w = run.maxX - run.minX;
    if (h) *h = run.maxY - run.minY;
    return 0;
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    if (font == nullptr || text == nullptr) return nullptr;
    const std::vector<uint32_t> cps = Decode(text);
    Run run;
    Layout(font, cps.data(), cps.size(), run);
    return Draw(font, run, fg);
}
