// Plain runs are composed from cached glyphs instead of being rendered by SDL_ttf; the picture must be the
// one SDL_ttf draws, pixel for pixel, and a reused picture must behave like a fresh one.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextRaster.h"

using namespace eng;

namespace {

// SDL_ttf's own picture of a one-line, one-face text, as the rasteriser drew it before glyphs were cached.
struct Reference {
    int width = 0;
    std::vector<uint8_t> alpha;  // width x rows
};

Reference Render(const char* text, FontFace face, bool bold, int size, int rows) {
    FontLibrary& lib = FontLibrary::Get();
    std::lock_guard<std::mutex> lock(lib.Lock());
    Reference r;
    TTF_Font* font = lib.Open(face, bold, size);
    int h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text, &r.width, &h) != 0) return r;
    r.alpha.assign(size_t(r.width) * size_t(rows), 0);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return r;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_LockSurface(c);
    for (int y = 0; y < std::min(rows, c->h); ++y)
        for (int x = 0; x < std::min(r.width, c->w); ++x)
            r.alpha[size_t(y) * size_t(r.width) + size_t(x)] =
                uint8_t(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch)[x] >> 24);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    return r;
}

long Ink(const Image& img) {
    long sum = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i];
    return sum;
}

}  // namespace

struct MatchCase {
    const char* text;
    FontFace face;
    bool bold;
    int size;
};

// Rasterises each text twice (cold glyph cache, then warm) and compares with SDL_ttf's picture.
void ExpectSameAsSdlTtf(const std::vector<MatchCase>& cases) {
    for (int round = 0; round < 2; ++round) {
        for (const MatchCase& c : cases) {
            TextStyle style;
            style.size = float(c.size);
            style.bold = c.bold;
            TextImage t = RasterizeText(c.text, style, 0);
            ASSERT_NE(t.image, nullptr) << c.text;
            const Image& img = *t.image;
            Reference ref = Render(c.text, c.face, c.bold, c.size, img.height);
            ASSERT_EQ(img.width, ref.width) << c.text << " round " << round;
            int diff = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    diff += img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3] !=
                            ref.alpha[size_t(y) * size_t(img.width) + size_t(x)];
            EXPECT_EQ(diff, 0) << c.text << " round " << round;
        }
    }
}

TEST(TextGlyphCache, ComposedTextMatchesSdlTtf) {
    if (!FontLibrary::Get().AnyFont()) GTEST_SKIP() << "no fonts installed";
    // Digits and separators (the counters), kerning pairs and ligature candidates, Cyrillic, Han, bold, a
    // size with odd rounding.
    ExpectSameAsSdlTtf({
        {"1,234,567", FontFace::Latin, false, 36}, {"+5", FontFace::Latin, true, 24},
        {"0123456789.%KM", FontFace::Latin, false, 17}, {"AVATAR To Wolf y.", FontFace::Latin, false, 40},
        {"office fjord", FontFace::Latin, false, 28},   {"Объединяй дома", FontFace::Latin, false, 24},
        {"合并房屋赚金币", FontFace::CjkSc, false, 24},      {"Lv.12 Lv.13", FontFace::Latin, true, 31},
    });
}

TEST(TextGlyphCache, KernedPairsAreLeftToSdlTtf) {
    // The second Latin face kerns "AV" and "To" when shaping: glyphs set side by side would be too wide, so
    // those runs must go the slow way and still match.
    const std::filesystem::path noto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    if (!std::filesystem::exists(noto)) GTEST_SKIP() << "NotoSans-Regular.ttf not installed";
    const std::string dir = std::string(FINMERRY_TEST_OUTPUT) + "/noto-only";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(noto, dir + "/NotoSans-Regular.ttf");
    FontLibrary& lib = FontLibrary::Get();
    auto reset = [&](std::vector<std::string> dirs) {
        std::lock_guard<std::mutex> lock(lib.Lock());
        lib.SetSearchDirs(std::move(dirs));
        lib.Reset();
    };
    reset({dir});
    ExpectSameAsSdlTtf({{"AVATAR To Wolf", FontFace::LatinAlt, false, 40}, {"1,234,567", FontFace::LatinAlt, false, 36}});
    reset({});
}

TEST(TextGlyphCache, ReusedPictureKeepsItsIdAndBuffer) {
    if (!FontLibrary::Get().AnyFont()) GTEST_SKIP() << "no fonts installed";
    TextStyle style;
    TextImage t;
    RasterizeText("12,345", style, 0, t);
    ASSERT_NE(t.image, nullptr);
    const Image* img = t.image.get();
    const uint64_t id = img->id;
    const uint32_t v = img->version;
    RasterizeText("1,234,567,890", style, 0, t);  // bigger: the buffer grows
    const uint8_t* grown = img->rgba.data();
    RasterizeText("7", style, 0, t);  // smaller: same buffer, fresh pixels
    EXPECT_EQ(t.image.get(), img);
    EXPECT_EQ(img->id, id);
    EXPECT_EQ(img->version, v + 2);
    EXPECT_EQ(img->rgba.data(), grown);
    EXPECT_EQ(img->rgba.size(), size_t(img->width) * size_t(img->height) * 4);
    TextImage fresh = RasterizeText("7", style, 0);
    EXPECT_TRUE(fresh.image->rgba == img->rgba);  // nothing of the longer text is left behind

    RasterizeText("", style, 0, t);  // nothing to draw: the picture stays, empty
    EXPECT_EQ(t.image.get(), img);
    EXPECT_EQ(img->width, 0);
    EXPECT_EQ(t.width, 0);
    RasterizeText("8", style, 0, t);
    EXPECT_EQ(img->id, id);
    EXPECT_GT(Ink(*img), 0);

    // Someone else still holds the picture: it is left alone, and the new one keeps the id for the caches.
    std::shared_ptr<Image> held = t.image;
    const std::vector<uint8_t> before = held->rgba;
    RasterizeText("9", style, 0, t);
    EXPECT_NE(t.image.get(), held.get());
    EXPECT_TRUE(held->rgba == before);
    EXPECT_EQ(t.image->id, id);
    EXPECT_GT(t.image->version, held->version);
}

TEST(TextGlyphCache, MixedScriptsKeepTheirFaces) {
    // Fallback still chooses per code point: a Latin + Han + Thai text draws all three, and its width is
    // the sum of what each run measures alone.
    if (!FontLibrary::Get().AnyFont()) GTEST_SKIP() << "no fonts installed";
    TextStyle style;
    style.size = 24;
    const float mixed = MeasureText("Coins合并รวม", style, 0).x;
    const float parts = MeasureText("Coins", style, 0).x + MeasureText("合并", style, 0).x + MeasureText("รวม", style, 0).x;
    EXPECT_FLOAT_EQ(mixed, parts);
    TextImage t = RasterizeText("Coins合并รวม", style, 0);
    ASSERT_NE(t.image, nullptr);
    EXPECT_GT(Ink(*t.image), Ink(*RasterizeText("Coins", style, 0).image));
}
