#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextRaster.h"

using namespace eng;

namespace {

long Ink(const Image& img) {
    long sum = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i];
    return sum;
}

struct ScriptCase {
    const char* name;
    const char* text;
};

}  // namespace

TEST(TextRaster, EveryShippedScriptDrawsInk) {
    const ScriptCase cases[] = {
        {"latin", "Merge houses!"},   {"cyrillic", "Объединяй дома"}, {"vietnamese", "Hợp nhất nhà cửa"},
        {"thai", "รวมบ้านของคุณ"},       {"chinese", "合并房屋赚金币"},       {"japanese", "家を合体しよう"},
        {"korean", "집을 합치세요"},
    };
    for (const auto& c : cases) {
        TextImage t = RasterizeText(c.text, TextStyle{}, 0);
        ASSERT_NE(t.image, nullptr) << c.name;
        EXPECT_GT(Ink(*t.image), 255 * 20) << c.name;
        EXPECT_EQ(t.image->width, int(std::ceil(t.width))) << c.name;
        // Coverage only: colour is white so the draw command's tint decides the look.
        EXPECT_EQ(t.image->rgba[0], 255) << c.name;
        Vec2 m = MeasureText(c.text, TextStyle{}, 0);
        EXPECT_FLOAT_EQ(m.x, t.width) << c.name;
        EXPECT_FLOAT_EQ(m.y, t.height) << c.name;
    }
}

TEST(TextRaster, EmptyTextGivesNoImage) {
    TextImage t = RasterizeText("", TextStyle{}, 100);
    EXPECT_EQ(t.image, nullptr);
    EXPECT_EQ(MeasureText("", TextStyle{}, 100), Vec2{});
}

TEST(TextRaster, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextStyle style;
    style.size = 20;
    Vec2 one = MeasureText("coins", style, 0);
    Vec2 two = MeasureText("coins coins coins", style, one.x * 1.5f);
    EXPECT_LE(two.x, one.x * 1.5f);
    EXPECT_GT(two.y, one.y * 2.5f);  // three lines

    Vec2 cjkLine = MeasureText("合并房屋赚金币合并房屋", style, 0);
    Vec2 cjkWrapped = MeasureText("合并房屋赚金币合并房屋", style, cjkLine.x / 2);
    EXPECT_LE(cjkWrapped.x, cjkLine.x / 2);
    EXPECT_GT(cjkWrapped.y, cjkLine.y * 1.5f);

    // Without wrapping the limit is ignored; a hard newline still breaks.
    style.wrap = false;
    EXPECT_FLOAT_EQ(MeasureText("coins coins coins", style, 10).x, MeasureText("coins coins coins", style, 0).x);
    EXPECT_GT(MeasureText("a\nb", style, 0).y, MeasureText("a", style, 0).y * 1.5f);
}

TEST(TextRaster, BrokenUtf8DoesNotCrash) {
    TextImage t = RasterizeText("ok \xff\xfe \xe4\xb8 end \xf0\x9f", TextStyle{}, 50);
    ASSERT_NE(t.image, nullptr);
    EXPECT_GT(Ink(*t.image), 0);
}

TEST(TextRaster, AlignmentMovesShortLines) {
    TextStyle style;
    style.size = 20;
    auto leftmostInk = [](const Image& img, int row0, int row1) {
        for (int x = 0; x < img.width; ++x)
            for (int y = row0; y < row1; ++y)
                if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 64) return x;
        return img.width;
    };
    // The second line is short, so its ink starts further right when centred or right-aligned.
    const char* text = "a long first line\nab";
    int starts[3];
    TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        style.align = aligns[i];
        TextImage t = RasterizeText(text, style, 0);
        ASSERT_NE(t.image, nullptr);
        starts[i] = leftmostInk(*t.image, t.image->height / 2 + 2, t.image->height);
    }
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_LT(starts[1], starts[2]);
}

TEST(TextRaster, BoldIsHeavier) {
    TextStyle regular, bold;
    bold.bold = true;
    TextImage r = RasterizeText("Finmerry", regular, 0), b = RasterizeText("Finmerry", bold, 0);
    ASSERT_TRUE(r.image && b.image);
    EXPECT_GT(Ink(*b.image), Ink(*r.image));
}

TEST(TextRaster, NoFontsFoundLogsOnceAndReturnsEmpty) {
    std::string empty = std::string(FINMERRY_TEST_OUTPUT) + "/no-fonts";
    std::filesystem::create_directories(empty);
    FontLibrary& lib = FontLibrary::Get();
    auto reset = [&](std::vector<std::string> dirs) {
        std::lock_guard<std::mutex> lock(lib.Lock());
        lib.SetSearchDirs(std::move(dirs));
        lib.Reset();
    };
    int errors = 0;
    int sink = Log::AddSink([&](LogLevel level, std::string_view tag, std::string_view) {
        if (level == LogLevel::Error && tag == "Text") ++errors;
    });
    reset({empty});
    TextImage a = RasterizeText("hello", TextStyle{}, 0);
    TextImage b = RasterizeText("hello", TextStyle{}, 0);
    Vec2 m = MeasureText("hello", TextStyle{}, 0);
    Log::RemoveSink(sink);
    reset({});
    EXPECT_EQ(a.image, nullptr);
    EXPECT_EQ(b.image, nullptr);
    EXPECT_EQ(m, Vec2{});
    EXPECT_EQ(errors, 1);
    EXPECT_NE(RasterizeText("hello", TextStyle{}, 0).image, nullptr);  // the normal search is back
}

// Lines break only where the script allows: at spaces for Latin, Cyrillic, Vietnamese and Korean, between
// characters for Chinese, Japanese and Thai. A word wider than the line stays whole unless asked to cut.
TEST(TextRaster, AWordWiderThanTheLineStaysWhole) {
    TextStyle style;
    style.size = 20;
    struct Case {
        const char* name;
        const char* word;   // one word, measured alone
        const char* text;   // the word followed by more
    };
    const Case cases[] = {
        {"russian", "Бесплатно", "Бесплатно сейчас"},
        {"german", "Benachrichtigung", "Benachrichtigung an"},
        {"korean", "보세요", "보세요 지금"},
    };
    for (const Case& c : cases) {
        const float word = MeasureText(c.word, style, 0).x;
        const float line = MeasureText(c.word, style, 0).y;
        // Narrower than the word: the word runs on as one line, the rest goes below.
        const Vec2 m = MeasureText(c.text, style, word * 0.6f);
        EXPECT_FLOAT_EQ(m.x, word) << c.name;
        EXPECT_LT(m.y, line * 2.5f) << c.name << ": two lines, the word not cut";
        TextStyle cut = style;
        cut.breakWords = true;
        EXPECT_LE(MeasureText(c.text, cut, word * 0.6f).x, word * 0.6f) << c.name;
    }
    // Japanese and Thai still break between characters.
    for (const char* text : {"家を合体しようよ", "รวมบ้านของคุณ"}) {
        const Vec2 one = MeasureText(text, style, 0);
        EXPECT_LE(MeasureText(text, style, one.x * 0.6f).x, one.x * 0.6f) << text;
    }
}

TEST(TextRaster, BestFitShrinksToTheBoxDownToTheFloor) {
    TextStyle style;
    style.size = 40;
    style.wrap = false;
    const float full = MeasureText("Tägliche Aufgaben", style, 0).x;
    TextImage out;
    // Fits as it is: drawn at its own size.
    RasterizeTextToFit("Tägliche Aufgaben", style, {full + 2, 44}, 20, out);
    EXPECT_EQ(out.size, 40);
    EXPECT_TRUE(out.fits);
    // A box two thirds as wide: the largest size that fits, one line.
    RasterizeTextToFit("Tägliche Aufgaben", style, {full * 2 / 3, 44}, 20, out);
    EXPECT_TRUE(out.fits);
    EXPECT_LE(out.width, full * 2 / 3 + 0.5f);
    EXPECT_GE(out.size, 24);
    EXPECT_LT(out.size, 28);
    TextStyle bigger = style;
    bigger.size = out.size + 1;
    EXPECT_GT(MeasureText("Tägliche Aufgaben", bigger, 0).x, full * 2 / 3 + 0.5f) << "one pixel more overflows";
    // Below the floor: drawn at the floor, and it says it does not fit.
    RasterizeTextToFit("Tägliche Aufgaben", style, {full / 4, 44}, 20, out);
    EXPECT_EQ(out.size, 20);
    EXPECT_FALSE(out.fits);

    // Wrapping: a tall box takes two lines at full size; a one-line box shrinks the text instead.
    style.wrap = true;
    RasterizeTextToFit("Tägliche Aufgaben", style, {full * 0.6f, 110}, 20, out);
    EXPECT_EQ(out.size, 40);
    EXPECT_EQ(out.lines, 2);
    RasterizeTextToFit("Tägliche Aufgaben", style, {full * 0.6f, 44}, 20, out);
    EXPECT_EQ(out.lines, 1);
    EXPECT_LT(out.size, 40);
    EXPECT_TRUE(out.fits);
    // One word that no size fits: cut at the floor rather than run out of the box, and not a fit.
    RasterizeTextToFit("Benachrichtigung", style, {40, 200}, 20, out);
    EXPECT_EQ(out.size, 20);
    EXPECT_LE(out.width, 40.5f);
    EXPECT_FALSE(out.fits);
}
