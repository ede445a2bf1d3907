// The integer fast paths against a plain float model of the same drawing rules, the BGRA target, and redrawing
// only what changed between two frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <random>

#include "engine/render/SoftwareRenderer.h"

using namespace eng;

namespace {

// Per pixel, in floats: map the centre back into the rectangle, bilinear premultiplied sample, tint, grey,
// straight-alpha over. Slow and obviously right.
void ModelDraw(const DrawCmd& cmd, Image& t) {
    const Rect& r = cmd.rect;
    const float th = cmd.rotationDeg * 3.14159265358979f / 180.0f;
    const bool rot = std::fabs(std::remainder(cmd.rotationDeg, 360.0f)) > 1e-6f;
    const float cs = rot ? std::cos(th) : 1.0f, sn = rot ? std::sin(th) : 0.0f;
    const Image* img = cmd.kind == DrawCmd::Kind::Image ? cmd.image : nullptr;
    for (int py = 0; py < t.height; ++py)
        for (int px = 0; px < t.width; ++px) {
            const float cx = float(px) + 0.5f - cmd.pivot.x, cy = float(py) + 0.5f - cmd.pivot.y;
            if (cmd.clip && !(float(px) + 0.5f >= cmd.clipRect.x && float(px) + 0.5f < cmd.clipRect.x + cmd.clipRect.w &&
                              float(py) + 0.5f >= cmd.clipRect.y && float(py) + 0.5f < cmd.clipRect.y + cmd.clipRect.h))
                continue;
            const float lx = cmd.pivot.x + cx * cs + cy * sn, ly = cmd.pivot.y - cx * sn + cy * cs;
            const float u = (lx - r.x) / r.w, v = (ly - r.y) / r.h;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (cmd.fill == FillMethod::Horizontal && !(u < cmd.fillAmount)) continue;
            float s[4] = {1, 1, 1, 1};
            if (img) {
                const int rx0 = int(cmd.src.x), ry0 = int(cmd.src.y);
                const int rx1 = int(std::ceil(cmd.src.x + cmd.src.w)) - 1, ry1 = int(std::ceil(cmd.src.y + cmd.src.h)) - 1;
                float x = std::clamp(cmd.src.x + u * cmd.src.w - 0.5f, float(rx0), float(rx1));
                float y = std::clamp(cmd.src.y + v * cmd.src.h - 0.5f, float(ry0), float(ry1));
                int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, rx1), y1 = std::min(y0 + 1, ry1);
                float fx = x - float(x0), fy = y - float(y0);
                float acc[4] = {0, 0, 0, 0};
                auto tap = [&](int tx, int ty, float w) {
                    const uint8_t* p = &img->rgba[(size_t(ty) * img->width + tx) * 4];
                    const float wa = w * p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) acc[c] += wa * p[c] / 255.0f;
                    acc[3] += wa;
                };
                tap(x0, y0, (1 - fx) * (1 - fy)), tap(x1, y0, fx * (1 - fy)), tap(x0, y1, (1 - fx) * fy), tap(x1, y1, fx * fy);
                if (acc[3] <= 0) continue;
                for (int c = 0; c < 3; ++c) s[c] = acc[c] / acc[3];
                s[3] = acc[3];
            }
            const float tint[4] = {cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
            for (int c = 0; c < 4; ++c) s[c] *= tint[c];
            if (cmd.grey) s[0] = s[1] = s[2] = 0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2];
            if (s[3] <= 0) continue;
            uint8_t* d = &t.rgba[(size_t(py) * t.width + px) * 4];
            const float da = d[3] / 255.0f, keep = da * (1 - s[3]), oa = s[3] + keep;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround((s[c] * s[3] + d[c] / 255.0f * keep) / oa * 255));
            d[3] = uint8_t(std::lround(oa * 255));
        }
}

Image Target(int w, int h, std::array<uint8_t, 4> px) {
    Image t;
    t.width = w, t.height = h;
    for (int i = 0; i < w * h; ++i) t.rgba.insert(t.rgba.end(), px.begin(), px.end());
    return t;
}

// A picture with opaque, translucent and empty texels.
Image Picture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Image img = Target(w, h, {0, 0, 0, 0});
    img.id = NextImageId();
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) img.rgba[i + c] = uint8_t(rng() % 256);
        const uint32_t k = rng() % 4;
        img.rgba[i + 3] = k == 0 ? 0 : k == 1 ? uint8_t(rng() % 256) : 255;
    }
    return img;
}

int MaxDiff(const Image& a, const Image& b) {
    int m = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) m = std::max(m, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return m;
}

DrawCmd SpriteCmd(const Image& img, Rect dst, Rect src) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Image;
    c.image = &img;
    c.rect = dst;
    c.src = src;
    c.pivot = dst.Center();
    return c;
}

}  // namespace

TEST(SoftwareRendererFastPaths, MatchTheFloatModelWithinRounding) {
    const Image pic = Picture(16, 12, 7);
    struct Case {
        const char* name;
        DrawCmd cmd;
    };
    auto with = [](DrawCmd c, auto f) {
        f(c);
        return c;
    };
    const DrawCmd copy = SpriteCmd(pic, {5, 3, 16, 12}, {0, 0, 16, 12});
    const DrawCmd up = SpriteCmd(pic, {2.3f, 1.7f, 37, 29}, {0, 0, 16, 12});
    const DrawCmd down = SpriteCmd(pic, {4, 4, 11, 7}, {2, 1, 13, 10});
    const Case cases[] = {
        {"1:1 copy", copy},
        {"1:1 copy, faded", with(copy, [](DrawCmd& c) { c.color = {1, 1, 1, 0.6f}; })},
        {"scaled up, fractional place", up},
        {"scaled down from a region", down},
        {"tinted and translucent", with(up, [](DrawCmd& c) { c.color = {0.9f, 0.4f, 0.2f, 0.75f}; })},
        {"grey", with(down, [](DrawCmd& c) { c.grey = true; })},
        {"turned", with(up, [](DrawCmd& c) { c.rotationDeg = 33; })},
        {"turned and faded", with(up, [](DrawCmd& c) { c.rotationDeg = -70, c.color = {1, 1, 1, 0.5f}; })},
        {"horizontal fill", with(up, [](DrawCmd& c) { c.fill = FillMethod::Horizontal, c.fillAmount = 0.4f; })},
        {"clipped", with(up, [](DrawCmd& c) { c.clip = true, c.clipRect = {8, 6, 13, 9}; })},
        {"opaque rect", [] { DrawCmd c; c.rect = {3.5f, 2, 20, 11}; c.color = Color::Hex(0x3366cc); return c; }()},
        {"translucent rect", [] { DrawCmd c; c.rect = {1, 1, 30, 20}; c.color = {0.2f, 0.9f, 0.5f, 0.3f}; return c; }()},
    };
    for (const auto& target : {std::array<uint8_t, 4>{40, 90, 160, 255}, std::array<uint8_t, 4>{200, 30, 60, 90}})
        for (const Case& c : cases) {
            Image fast = Target(44, 36, target), model = fast;
            SoftwareRenderer::Draw(c.cmd, fast);
            ModelDraw(c.cmd, model);
            // A pixel covered by one and not the other would differ by far more than rounding.
            EXPECT_LE(MaxDiff(fast, model), 2) << c.name << " on alpha " << int(target[3]);
        }
}

TEST(SoftwareRendererFastPaths, BgraTargetIsTheSamePictureWithRedAndBlueSwapped) {
    const Image pic = Picture(9, 9, 3);
    DrawList l;
    l.width = 30, l.height = 20;
    l.clearColor = Color::Hex(0x20a040);
    l.cmds.push_back(SpriteCmd(pic, {1, 1, 20, 15}, {0, 0, 9, 9}));
    l.cmds.push_back(SpriteCmd(pic, {12, 4, 9, 9}, {0, 0, 9, 9}));
    l.cmds.back().rotationDeg = 20;
    Image rgba;
    SoftwareRenderer().Render(l, rgba);
    std::vector<uint8_t> bgra(rgba.rgba.size());
    SoftwareRenderer::RenderRegion(l, {bgra.data(), 30, 20, 30 * 4, true}, {0, 0, 30, 20});
    for (size_t i = 0; i < bgra.size(); i += 4) {
        ASSERT_EQ(bgra[i], rgba.rgba[i + 2]) << i / 4;
        ASSERT_EQ(bgra[i + 1], rgba.rgba[i + 1]);
        ASSERT_EQ(bgra[i + 2], rgba.rgba[i]);
        ASSERT_EQ(bgra[i + 3], rgba.rgba[i + 3]);
    }
}

TEST(SoftwareRendererFastPaths, RedrawingTheChangedRegionGivesTheFullFrame) {
    Image a = Picture(10, 10, 1), b = Picture(10, 10, 2);
    Image anonymous = Picture(4, 4, 5);
    anonymous.id = 0;
    DrawList base;
    base.width = 64, base.height = 48;
    base.clearColor = Color::Hex(0x123456);
    base.cmds.push_back(SpriteCmd(a, {2, 2, 20, 20}, {0, 0, 10, 10}));
    base.cmds.push_back(SpriteCmd(b, {14, 10, 24, 18}, {0, 0, 10, 10}));
    DrawCmd panel;
    panel.rect = {30, 20, 30, 25};
    panel.color = {1, 1, 1, 0.5f};
    base.cmds.push_back(panel);
    base.cmds.push_back(SpriteCmd(a, {44, 2, 16, 16}, {0, 0, 10, 10}));

    struct Edit {
        const char* name;
        void (*apply)(DrawList&, Image&);
        bool expectNothing;
    } edits[] = {
        {"nothing", [](DrawList&, Image&) {}, true},
        {"move one", [](DrawList& l, Image&) { l.cmds[1].rect.x += 3; }, false},
        {"recolour one", [](DrawList& l, Image&) { l.cmds[2].color.a = 0.8f; }, false},
        {"turn one", [](DrawList& l, Image&) { l.cmds[0].rotationDeg = 30; }, false},
        {"add one", [](DrawList& l, Image&) { l.cmds.insert(l.cmds.begin() + 1, l.cmds[3]); l.cmds[1].rect.y = 25; }, false},
        {"remove one", [](DrawList& l, Image&) { l.cmds.erase(l.cmds.begin() + 2); }, false},
        {"picture changed", [](DrawList&, Image& pic) { pic.rgba[0] ^= 0xff, ++pic.version; }, false},
        {"clear colour", [](DrawList& l, Image&) { l.clearColor = Color::Hex(0x654321); }, false},
    };
    for (const Edit& e : edits) {
        Image pa = a;  // each edit gets its own copy of the picture it may change
        DrawList before = base;
        for (auto& c : before.cmds)
            if (c.image == &a) c.image = &pa;
        Image screen;
        SoftwareRenderer().Render(before, screen);
        FrameDiff diff;
        EXPECT_EQ(diff.Update(before, 64, 48), (PixelRect{0, 0, 64, 48})) << e.name;
        DrawList after = before;
        e.apply(after, pa);
        const PixelRect region = diff.Update(after, 64, 48);
        EXPECT_EQ(region.Empty(), e.expectNothing) << e.name;
        SoftwareRenderer::RenderRegion(after, RenderTarget::Of(screen), region);
        Image full;
        SoftwareRenderer().Render(after, full);
        EXPECT_EQ(screen.rgba, full.rgba) << e.name;
    }

    // A moved sprite dirties only where it was and where it is.
    FrameDiff diff;
    diff.Update(base, 64, 48);
    DrawList moved = base;
    moved.cmds[3].rect.x -= 2;
    const PixelRect r = diff.Update(moved, 64, 48);
    EXPECT_EQ(r, (PixelRect{42, 2, 60, 18}));
    // A picture without an id cannot be told apart from a new one: it is always redrawn.
    DrawList withAnon = base;
    withAnon.cmds.push_back(SpriteCmd(anonymous, {0, 40, 8, 8}, {0, 0, 4, 4}));
    diff.Update(withAnon, 64, 48);
    EXPECT_EQ(diff.Update(withAnon, 64, 48), (PixelRect{0, 40, 8, 48}));
    diff.Reset();
    EXPECT_EQ(diff.Update(withAnon, 64, 48), (PixelRect{0, 0, 64, 48}));
}

// What a later opaque command covers is not redrawn when it changes, changes far apart stay separate boxes, and
// drawing only the boxes still gives the full frame, byte for byte.
TEST(SoftwareRendererFastPaths, CoveredChangesAreSkippedAndFarChangesStaySeparate) {
    const Image sprite = Picture(10, 10, 1);
    Image solid = Picture(8, 8, 2);
    for (size_t i = 3; i < solid.rgba.size(); i += 4) solid.rgba[i] = 255;
    Image holed = solid;
    holed.id = NextImageId();
    holed.rgba[3] = 0;  // one see-through pixel
    DrawCmd coverRect;
    coverRect.rect = {0, 0, 200, 160};
    coverRect.color = Color::Hex(0x336699);

    auto board = [&](const DrawCmd* cover) {
        DrawList l;
        l.width = 200, l.height = 160;
        l.clearColor = Color::Hex(0x102030);
        l.cmds.push_back(SpriteCmd(sprite, {2, 2, 20, 20}, {0, 0, 10, 10}));
        l.cmds.push_back(SpriteCmd(sprite, {150, 120, 30, 30}, {0, 0, 10, 10}));
        if (cover) l.cmds.push_back(*cover);
        l.cmds.push_back(SpriteCmd(sprite, {90, 70, 12, 12}, {0, 0, 10, 10}));  // on top of any cover
        return l;
    };
    auto pictureCover = [&](const Image& img) {
        DrawCmd c = SpriteCmd(img, {-3, -3, 206, 166}, {0, 0, 8, 8});
        return c;
    };
    DrawCmd seeThrough = coverRect;
    seeThrough.color.a = 0.99f;
    DrawCmd turned = coverRect;
    turned.rotationDeg = 90;
    turned.rect = {-100, -120, 400, 400};
    turned.pivot = {100, 80};  // turned about its centre it still covers the target, but only its box is square
    DrawCmd halfFilled = coverRect;
    halfFilled.fill = FillMethod::Horizontal, halfFilled.fillAmount = 0.5f;
    const DrawCmd solidCover = pictureCover(solid), holedCover = pictureCover(holed);

    struct Case {
        const char* name;
        const DrawCmd* cover;
        void (*edit)(DrawList&);
        size_t boxes;  // expected number of boxes
    } cases[] = {
        {"under an opaque rectangle", &coverRect, [](DrawList& l) { l.cmds[0].rect.x += 4; }, 0},
        {"under an opaque picture", &solidCover, [](DrawList& l) { l.cmds[1].color.g = 0.5f; }, 0},
        {"under a see-through rectangle", &seeThrough, [](DrawList& l) { l.cmds[0].rect.x += 4; }, 1},
        {"under a picture with a hole", &holedCover, [](DrawList& l) { l.cmds[0].rect.x += 4; }, 1},
        {"under a turned rectangle", &turned, [](DrawList& l) { l.cmds[0].rect.x += 4; }, 1},
        {"under a half fill", &halfFilled, [](DrawList& l) { l.cmds[0].rect.y += 4; }, 1},
        {"above the cover", &coverRect, [](DrawList& l) { l.cmds[3].rect.x += 2; }, 1},
        {"the cover changes", &coverRect, [](DrawList& l) { l.cmds[2].color.r = 0.5f; }, 1},
        {"the cover goes", &coverRect, [](DrawList& l) { l.cmds.erase(l.cmds.begin() + 2); }, 1},
        {"a covered one goes", &coverRect, [](DrawList& l) { l.cmds.erase(l.cmds.begin()); }, 0},
        {"two far corners", nullptr, [](DrawList& l) { l.cmds[0].rect.x += 1, l.cmds[1].rect.x -= 1; }, 2},
        {"one comes first, the last moves", nullptr,
         [](DrawList& l) {
             l.cmds.insert(l.cmds.begin(), l.cmds[0]);
             l.cmds[0].rect = {170, 2, 20, 20};
             l.cmds.back().rect.x += 2;
         },
         2},
        {"one goes, the last moves", nullptr,
         [](DrawList& l) {
             l.cmds.erase(l.cmds.begin());
             l.cmds.back().rect.y += 2;
         },
         2},
    };
    for (const Case& c : cases) {
        const DrawList before = board(c.cover);
        DrawList after = before;
        c.edit(after);
        Image screen;
        SoftwareRenderer().Render(before, screen);
        FrameDiff diff;
        diff.Update(before, 200, 160);
        const PixelRect all = diff.Update(after, 200, 160);
        EXPECT_EQ(diff.Boxes().size(), c.boxes) << c.name;
        EXPECT_EQ(all.Empty(), c.boxes == 0) << c.name;
        for (const PixelRect& box : diff.Boxes()) SoftwareRenderer::RenderRegion(after, RenderTarget::Of(screen), box);
        Image full;
        SoftwareRenderer().Render(after, full);
        EXPECT_EQ(screen.rgba, full.rgba) << c.name;
    }
}

// Drawing from the last opaque cover on gives the same pixels as drawing everything.
TEST(SoftwareRendererFastPaths, StartingAtTheLastOpaqueCoverChangesNoPixel) {
    Image solid = Picture(8, 8, 4);
    for (size_t i = 3; i < solid.rgba.size(); i += 4) solid.rgba[i] = 255;
    const Image sprite = Picture(10, 10, 5);
    DrawList l;
    l.width = 48, l.height = 40;
    l.clearColor = {0.2f, 0.3f, 0.4f, 0.5f};  // a see-through clear colour: the cover must still replace it
    l.cmds.push_back(SpriteCmd(sprite, {0, 0, 48, 40}, {0, 0, 10, 10}));
    l.cmds.push_back(SpriteCmd(solid, {4.3f, 3.7f, 30, 25}, {0, 0, 8, 8}));
    l.cmds.push_back(SpriteCmd(sprite, {10, 10, 20, 20}, {0, 0, 10, 10}));
    Image fast;
    SoftwareRenderer().Render(l, fast);
    Image slow = Target(48, 40, {0, 0, 0, 0});
    SoftwareRenderer::Clear(slow, l.clearColor);
    for (const DrawCmd& cmd : l.cmds) SoftwareRenderer::Draw(cmd, slow);
    EXPECT_EQ(fast.rgba, slow.rgba);
    EXPECT_TRUE(solid.Opaque());
    solid.rgba[7] = 254, ++solid.version;
    EXPECT_FALSE(solid.Opaque());  // asked again once the pixels changed
}

// A picture with clear margins is redrawn only around its ink, wherever and at whatever scale it lands: the
// boxes are smaller than its rectangle and redrawing only them still gives the full frame.
TEST(SoftwareRendererFastPaths, APictureWithClearMarginsRedrawsOnlyAroundItsInk) {
    Image fish = Target(40, 30, {0, 0, 0, 0});
    fish.id = NextImageId();
    const Image texture = Picture(40, 30, 9);
    for (int y = 9; y < 21; ++y)
        for (int x = 12; x < 30; ++x)
            for (int c = 0; c < 4; ++c)
                fish.rgba[(size_t(y) * 40 + size_t(x)) * 4 + size_t(c)] = c == 3 ? 255 : texture.rgba[(size_t(y) * 40 + size_t(x)) * 4 + size_t(c)];
    const Image back = Picture(16, 16, 3);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(-10, 110), scale(0.4f, 3.0f), nudge(-3, 3);
    int smaller = 0;
    for (int run = 0; run < 200; ++run) {
        DrawList l;
        l.width = 120, l.height = 100;
        l.clearColor = Color::Hex(0x204060);
        l.cmds.push_back(SpriteCmd(back, {0, 0, 120, 100}, {0, 0, 16, 16}));
        const float k = scale(rng);
        const bool region = run % 2 == 1;  // half the runs draw a part of the picture only
        const Rect src = region ? Rect{10.5f, 7.25f, 22, 16} : Rect{0, 0, 40, 30};
        l.cmds.push_back(SpriteCmd(fish, {pos(rng), pos(rng), src.w * k, src.h * k}, src));
        Image screen;
        SoftwareRenderer().Render(l, screen);
        FrameDiff diff;
        diff.Update(l, 120, 100);
        DrawList moved = l;
        moved.cmds[1].rect.x += nudge(rng), moved.cmds[1].rect.y += nudge(rng);
        const PixelRect dirty = diff.Update(moved, 120, 100);
        for (const PixelRect& box : diff.Boxes()) SoftwareRenderer::RenderRegion(moved, RenderTarget::Of(screen), box);
        Image full;
        SoftwareRenderer().Render(moved, full);
        ASSERT_EQ(screen.rgba, full.rgba) << "run " << run;
        const float rectArea = l.cmds[1].rect.w * l.cmds[1].rect.h * 2;
        if (!region && float((dirty.x1 - dirty.x0) * (dirty.y1 - dirty.y0)) < rectArea * 0.5f) ++smaller;
    }
    EXPECT_GT(smaller, 50);  // most whole-picture moves redraw well under the two rectangles' area
}
