#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextRaster.h"

using namespace eng;

namespace {

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

Px At(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

DrawList List(int w, int h, Color clear = Color::Black()) {
    DrawList l;
    l.width = w;
    l.height = h;
    l.clearColor = clear;
    return l;
}

DrawCmd RectCmd(Rect r, Color c) {
    DrawCmd cmd;
    cmd.rect = r;
    cmd.color = c;
    return cmd;
}

// 2x2 picture: red, green / blue, white.
Image Quad() {
    Image img;
    img.width = 2;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    img.id = NextImageId();
    return img;
}

DrawCmd ImageCmd(const Image& img, Rect r) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Image;
    cmd.image = &img;
    cmd.rect = r;
    cmd.src = {0, 0, float(img.width), float(img.height)};
    return cmd;
}

std::string Out(const std::string& name) {
    std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
    return std::string(FINMERRY_TEST_OUTPUT) + "/" + name;
}

}  // namespace

TEST(SoftwareRenderer, ClearsAndFillsOnlyCoveredPixels) {
    DrawList l = List(8, 8, Color::Hex(0x102030));
    l.cmds.push_back(RectCmd({2, 2, 3, 3}, Color::Hex(0xff8000)));
    Image target;
    SoftwareRenderer().Render(l, target);
    ASSERT_EQ(target.width, 8);
    EXPECT_EQ(At(target, 0, 0), (Px{16, 32, 48, 255}));
    EXPECT_EQ(At(target, 2, 2), (Px{255, 128, 0, 255}));
    EXPECT_EQ(At(target, 4, 4), (Px{255, 128, 0, 255}));
    EXPECT_EQ(At(target, 5, 5), (Px{16, 32, 48, 255}));
    EXPECT_EQ(At(target, 1, 3), (Px{16, 32, 48, 255}));
}

TEST(SoftwareRenderer, StraightAlphaOverBlending) {
    struct Case {
        Color clear, paint;
        Px expect;
    } cases[] = {
        {Color::Black(), {1, 1, 1, 0.5f}, {128, 128, 128, 255}},          // half white on opaque black
        {Color::Clear(), {1, 0, 0, 0.5f}, {255, 0, 0, 128}},              // onto nothing: colour stays pure
        {{0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {170, 0, 85, 192}},            // both translucent
        {Color::Hex(0x00ff00), {1, 0, 0, 0}, {0, 255, 0, 255}},          // invisible paint changes nothing
    };
    for (const auto& c : cases) {
        DrawList l = List(2, 2, c.clear);
        l.cmds.push_back(RectCmd({0, 0, 2, 2}, c.paint));
        Image target;
        SoftwareRenderer().Render(l, target);
        EXPECT_EQ(At(target, 1, 1), c.expect);
    }
}

TEST(SoftwareRenderer, TintGreyAndBilinearScaling) {
    Image quad = Quad();
    DrawList l = List(4, 4);
    l.cmds.push_back(ImageCmd(quad, {0, 0, 4, 4}));
    Image target;
    SoftwareRenderer r;
    r.Render(l, target);
    // Corners keep the source texels, the centre blends all four.
    EXPECT_EQ(At(target, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(target, 3, 3), (Px{255, 255, 255, 255}));
    Px mid = At(target, 1, 1);
    EXPECT_GT(mid.r, 150);
    EXPECT_GT(mid.g, 0);
    EXPECT_GT(mid.b, 0);

    l.cmds[0].color = {1, 1, 1, 1};
    l.cmds[0].color.g = 0.5f;  // tint
    r.Render(l, target);
    EXPECT_EQ(At(target, 3, 3), (Px{255, 128, 255, 255}));

    l.cmds[0].color = Color::White();
    l.cmds[0].grey = true;
    r.Render(l, target);
    Px g = At(target, 0, 0);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    EXPECT_EQ(g.r, 76);  // luminance of pure red
}

TEST(SoftwareRenderer, SourceRegionDoesNotBleedNeighbours) {
    Image quad = Quad();
    DrawList l = List(6, 6);
    DrawCmd cmd = ImageCmd(quad, {0, 0, 6, 6});
    cmd.src = {1, 0, 1, 1};  // only the green texel
    l.cmds.push_back(cmd);
    Image target;
    SoftwareRenderer().Render(l, target);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(At(target, x, y), (Px{0, 255, 0, 255})) << x << "," << y;
}

TEST(SoftwareRenderer, ClipRectLimitsDrawing) {
    DrawList l = List(10, 10);
    DrawCmd cmd = RectCmd({0, 0, 10, 10}, Color::White());
    cmd.clip = true;
    cmd.clipRect = {3, 4, 2, 3};
    l.cmds.push_back(cmd);
    Image target;
    SoftwareRenderer().Render(l, target);
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (At(target, x, y).r == 255) {
                ++lit;
                EXPECT_TRUE(x >= 3 && x < 5 && y >= 4 && y < 7) << x << "," << y;
            }
    EXPECT_EQ(lit, 6);
}

TEST(SoftwareRenderer, RotatesClockwiseAroundPivot) {
    // A 4x2 bar, red left half and white right half, turned 90 degrees about its left-middle point:
    // it should hang straight down from the pivot with the white end at the bottom.
    Image img;
    img.width = 2;
    img.height = 1;
    img.rgba = {255, 0, 0, 255, 255, 255, 255, 255};
    DrawList l = List(12, 12);
    DrawCmd cmd = ImageCmd(img, {6, 5, 4, 2});
    cmd.pivot = {6, 6};
    cmd.rotationDeg = 90;
    l.cmds.push_back(cmd);
    Image target;
    SoftwareRenderer().Render(l, target);
    EXPECT_EQ(At(target, 5, 6).r, 255);  // near end: red
    EXPECT_EQ(At(target, 5, 6).g, 0);
    EXPECT_EQ(At(target, 6, 9), (Px{255, 255, 255, 255}));
    EXPECT_EQ(At(target, 8, 6), (Px{0, 0, 0, 255}));  // where the unrotated bar was
    EXPECT_EQ(At(target, 5, 3), (Px{0, 0, 0, 255}));  // not turned the other way
}

TEST(SoftwareRenderer, FillMethods) {
    struct Case {
        FillMethod fill;
        float amount;
        bool fromEnd;
        std::vector<std::pair<int, int>> lit, dark;  // pixels of a 10x10 square
    } cases[] = {
        {FillMethod::Horizontal, 0.3f, false, {{0, 5}, {2, 5}}, {{3, 5}, {9, 5}}},
        {FillMethod::Horizontal, 0.3f, true, {{7, 5}, {9, 5}}, {{0, 5}, {6, 5}}},
        {FillMethod::Vertical, 0.3f, false, {{5, 7}, {5, 9}}, {{5, 0}, {5, 6}}},
        {FillMethod::Vertical, 0.3f, true, {{5, 0}, {5, 2}}, {{5, 3}, {5, 9}}},
        // Radial: from twelve o'clock clockwise, a quarter covers the top-right quadrant.
        {FillMethod::Radial360, 0.25f, false, {{6, 1}, {8, 3}}, {{3, 3}, {6, 8}, {3, 8}}},
        {FillMethod::Radial360, 0.25f, true, {{3, 1}, {1, 3}}, {{6, 1}, {6, 8}}},
        {FillMethod::Radial360, 0.0f, false, {}, {{6, 1}, {3, 8}}},
    };
    for (const auto& c : cases) {
        DrawList l = List(10, 10);
        DrawCmd cmd = RectCmd({0, 0, 10, 10}, Color::White());
        cmd.fill = c.fill;
        cmd.fillAmount = c.amount;
        cmd.fillFromEnd = c.fromEnd;
        l.cmds.push_back(cmd);
        Image target;
        SoftwareRenderer().Render(l, target);
        for (auto [x, y] : c.lit) EXPECT_EQ(At(target, x, y).r, 255) << int(c.fill) << " " << x << "," << y;
        for (auto [x, y] : c.dark) EXPECT_EQ(At(target, x, y).r, 0) << int(c.fill) << " " << x << "," << y;
    }
}

TEST(SoftwareRenderer, BadCommandsAreSkipped) {
    Image empty;
    DrawList l = List(4, 4);
    DrawCmd noImage = RectCmd({0, 0, 4, 4}, Color::White());
    noImage.kind = DrawCmd::Kind::Image;
    l.cmds.push_back(noImage);
    l.cmds.push_back(ImageCmd(empty, {0, 0, 4, 4}));
    l.cmds.push_back(RectCmd({0, 0, -4, 4}, Color::White()));
    l.cmds.push_back(RectCmd({-1e30f, -1e30f, 2e30f, 2e30f}, {1, 1, 1, std::nanf("")}));
    l.cmds.push_back(RectCmd({std::nanf(""), 0, 4, 4}, Color::White()));
    Image target;
    SoftwareRenderer().Render(l, target);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(At(target, i % 4, i / 4), (Px{0, 0, 0, 255}));
    // A rectangle far larger than the screen just covers it.
    l.cmds.push_back(RectCmd({-1e30f, -1e30f, 2e30f, 2e30f}, Color::White()));
    SoftwareRenderer().Render(l, target);
    EXPECT_EQ(At(target, 3, 3), (Px{255, 255, 255, 255}));
}

TEST(SoftwareRenderer, SteadyFramesReuseTheTarget) {
    DrawList l = List(64, 64);
    l.cmds.push_back(RectCmd({10, 10, 20, 20}, {1, 0, 0, 0.5f}));
    Image target;
    SoftwareRenderer r;
    r.Render(l, target);
    const uint8_t* buffer = target.rgba.data();
    std::vector<uint8_t> first = target.rgba;
    uint32_t version = target.version;
    r.Render(l, target);
    EXPECT_EQ(target.rgba.data(), buffer);
    EXPECT_EQ(target.rgba, first);  // deterministic
    EXPECT_GT(target.version, version);
}

TEST(SoftwareRenderer, WritesPngAndJpegOfAScene) {
    TextStyle style;
    style.size = 30;
    style.align = TextAlign::Center;
    TextImage text = RasterizeText("Finmerry 合并 Объединяй รวมบ้าน 家 집 Hợp nhất", style, 280);
    ASSERT_NE(text.image, nullptr);
    DrawList l = List(320, 240, Color::Hex(0x1e6fa8));
    DrawCmd panel = RectCmd({10, 10, 300, 220}, Color::Hex(0xffffff, 0.25f));
    l.cmds.push_back(panel);
    DrawCmd t = ImageCmd(*text.image, {20, 40, text.width, text.height});
    t.color = Color::Hex(0xffe040);
    l.cmds.push_back(t);
    Image frame;
    SoftwareRenderer().Render(l, frame);
    std::string png = Out("render_scene.png"), jpg = Out("render_scene.jpg");
    ASSERT_TRUE(WritePng(frame, png));
    ASSERT_TRUE(WriteJpeg(frame, jpg, 85));
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::vector<uint8_t> jpeg = EncodeJpeg(frame);
    ASSERT_GT(jpeg.size(), 100u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_FALSE(WritePng(Image{}, Out("empty.png")));
    EXPECT_FALSE(WritePng(frame, Out("missing-folder/x.png")));
}
