#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/backends/sdl/SdlGpuPresenter.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render/SoftwareRenderer.h"

using namespace eng;

TEST(RendererChoice, SettingAndSoftwareRasteriserNames) {
    EXPECT_EQ(ParseRendererSetting(nullptr), RendererSetting::Auto);
    EXPECT_EQ(ParseRendererSetting(""), RendererSetting::Auto);
    EXPECT_EQ(ParseRendererSetting("auto"), RendererSetting::Auto);
    EXPECT_EQ(ParseRendererSetting("vulkan"), RendererSetting::Auto);
    EXPECT_EQ(ParseRendererSetting("software"), RendererSetting::Software);
    EXPECT_EQ(ParseRendererSetting("GPU"), RendererSetting::Gpu);

    struct Case {
        const char* gl;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) swrast", true},
        {"Gallium 0.4 on LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49)", false},  // LLVM alone is not llvmpipe
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.gl), c.software) << c.gl;
}

// Without a GPU the window keeps the software renderer, whatever is asked, and still draws.
TEST(RendererChoice, WindowFallsBackToSoftwareWithoutAcceleratedRenderer) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const char* setting : {"software", "gpu", "auto"}) {
        setenv("FINMERRY_RENDERER", setting, 1);
        auto w = SdlWindow::Create();
        ASSERT_NE(w, nullptr) << setting;
        EXPECT_FALSE(w->Accelerated()) << setting;  // the dummy driver has no accelerated renderer
        DrawList list;
        list.clearColor = Color::Hex(0x204060);
        list.cmds.push_back(DrawCmd{});
        list.cmds.back().rect = {1, 1, 8, 8};
        w->Present(list);
        w->Present(list);
    }
    unsetenv("FINMERRY_RENDERER");
    unsetenv("SDL_VIDEODRIVER");
}

namespace {

// A hidden window with an SDL renderer: the accelerated one where there is one, SDL's own software renderer
// otherwise (the dummy video driver in CI). Skips when neither can be made.
class Presenter : public ::testing::Test {
protected:
    static constexpr int kW = 96, kH = 128;
    void SetUp() override {
        if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) GTEST_SKIP() << SDL_GetError();
        std::string error;
        presenter_ = SdlGpuPresenter::Create(window_, SDL_RENDERER_ACCELERATED, &error);
        if (presenter_ == nullptr) presenter_ = SdlGpuPresenter::Create(window_, SDL_RENDERER_SOFTWARE, &error);
        if (presenter_ == nullptr) GTEST_SKIP() << "no SDL renderer: " << error;
    }
    void TearDown() override {
        presenter_.reset();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Image Shot(const DrawList& list) {
        presenter_->Draw(list);
        Image out;
        EXPECT_TRUE(presenter_->ReadPixels(out));
        return out;
    }
    static Image Expected(DrawList list) {
        list.width = kW, list.height = kH;
        Image out;
        SoftwareRenderer().Render(list, out);
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
        return out;
    }
    static const uint8_t* At(const Image& img, int x, int y) { return &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4]; }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlGpuPresenter> presenter_;
};

// 4 x 4 blocks of flat colour, each block different.
std::shared_ptr<Image> Checker(uint8_t alpha) {
    auto img = std::make_shared<Image>();
    img->width = 16, img->height = 16;
    img->id = NextImageId();
    img->rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &img->rgba[size_t(y * 16 + x) * 4];
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = dark ? 200 : 30, p[1] = uint8_t(40 + 60 * (x / 4)), p[2] = uint8_t(40 + 60 * (y / 4)), p[3] = alpha;
        }
    return img;
}

DrawCmd Picture(const Image& img, Rect rect) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Image;
    c.image = &img;
    c.rect = rect;
    c.pivot = {rect.x + rect.w / 2, rect.y + rect.h / 2};
    c.src = {0, 0, float(img.width), float(img.height)};
    return c;
}

}  // namespace

// Every kind of command, placed 1:1 on whole pixels so that any renderer samples the same texels: the picture
// matches the software rasteriser's within rounding.
TEST_F(Presenter, SamePictureAsTheSoftwareRenderer) {
    auto opaque = Checker(255);
    auto half = Checker(128);
    DrawList list;
    list.clearColor = Color::Hex(0x204060);
    DrawCmd rect;
    rect.rect = {4, 4, 40, 20};
    rect.color = Color::Hex(0xE08020, 0.6f);
    list.cmds.push_back(rect);
    DrawCmd clipped = rect;  // a rectangle cut by its clip rect
    clipped.rect = {50, 4, 40, 20};
    clipped.color = Color::Hex(0x30C050);
    clipped.clip = true;
    clipped.clipRect = {60, 0, 12, 100};
    list.cmds.push_back(clipped);
    DrawCmd greyRect = rect;
    greyRect.rect = {4, 110, 30, 10};
    greyRect.color = Color::Hex(0xE02020);
    greyRect.grey = true;
    list.cmds.push_back(greyRect);

    list.cmds.push_back(Picture(*opaque, {4, 30, 16, 16}));
    DrawCmd tinted = Picture(*half, {24, 30, 16, 16});
    tinted.color = {1.0f, 0.5f, 0.25f, 0.8f};
    list.cmds.push_back(tinted);
    DrawCmd grey = Picture(*opaque, {44, 30, 16, 16});
    grey.grey = true;
    list.cmds.push_back(grey);
    DrawCmd greyTinted = grey;  // grey with a coloured tint goes through the rasteriser
    greyTinted.rect = {64, 30, 16, 16};
    greyTinted.color = {1.0f, 0.3f, 0.3f, 1.0f};
    list.cmds.push_back(greyTinted);

    struct FillCase {
        FillMethod method;
        bool fromEnd;
        float x;
    } fills[] = {{FillMethod::Horizontal, false, 4}, {FillMethod::Horizontal, true, 24}, {FillMethod::Vertical, false, 44},
                 {FillMethod::Vertical, true, 64}, {FillMethod::Radial360, false, 4}};
    for (const FillCase& f : fills) {
        DrawCmd c = Picture(*opaque, {f.x, f.method == FillMethod::Radial360 ? 70.0f : 50.0f, 16, 16});
        c.fill = f.method;
        c.fillFromEnd = f.fromEnd;
        c.fillAmount = f.method == FillMethod::Radial360 ? 0.3f : 0.5f;
        list.cmds.push_back(c);
    }
    DrawCmd clippedPic = Picture(*opaque, {24, 70, 16, 16});
    clippedPic.clip = true;
    clippedPic.clipRect = {28.2f, 74.7f, 8.0f, 5.6f};
    list.cmds.push_back(clippedPic);
    DrawCmd turned = Picture(*opaque, {70, 90, 16, 16});  // a half turn maps whole pixels onto whole pixels
    turned.rotationDeg = 180;
    list.cmds.push_back(turned);
    DrawCmd turnedRect = rect;
    turnedRect.rect = {44, 90, 20, 6};
    turnedRect.pivot = {54, 93};
    turnedRect.rotationDeg = 90;
    list.cmds.push_back(turnedRect);

    const Image got = Shot(list);
    const Image want = Expected(list);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // SDL's own software renderer fills triangles without sampling at pixel centres, so there only pixels inside
    // flat areas of the expected picture are compared; an accelerated renderer must match everywhere.
    const bool everywhere = presenter_->Accelerated();
    auto flat = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, kW - 1), ny = std::clamp(y + dy, 0, kH - 1);
                if (std::memcmp(At(want, x, y), At(want, nx, ny), 3) != 0) return false;
            }
        return true;
    };
    int worst = 0, worstX = 0, worstY = 0, compared = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!everywhere && !flat(x, y)) continue;
            ++compared;
            for (int k = 0; k < 3; ++k) {
                int d = std::abs(int(At(got, x, y)[k]) - int(At(want, x, y)[k]));
                if (d > worst) worst = d, worstX = x, worstY = y;
            }
        }
    EXPECT_GT(compared, kW * kH / 2);
    EXPECT_LE(worst, 3) << "at " << worstX << "," << worstY << " on renderer " << presenter_->Name();
}

// Textures are cached per picture, uploaded again when its version changes and dropped when unused.
TEST_F(Presenter, TextureCacheFollowsVersionsAndEvictsUnusedPictures) {
    auto img = Checker(255);
    DrawList list;
    list.cmds.push_back(Picture(*img, {10, 10, 16, 16}));
    list.cmds.push_back(Picture(*img, {40, 10, 16, 16}));
    list.cmds.back().grey = true;
    Image first = Shot(list);
    EXPECT_EQ(presenter_->CachedTextures(), 1u);
    EXPECT_EQ(At(first, 12, 12)[0], 200);

    for (size_t i = 0; i < img->rgba.size(); i += 4) img->rgba[i] = 10, img->rgba[i + 1] = 250, img->rgba[i + 2] = 10;
    Image stale = Shot(list);
    EXPECT_EQ(At(stale, 12, 12)[0], 200) << "same version: the cached texture is used";
    ++img->version;
    Image fresh = Shot(list);
    EXPECT_EQ(At(fresh, 12, 12)[0], 10);
    EXPECT_EQ(At(fresh, 12, 12)[1], 250);
    const int greyNow = At(fresh, 42, 12)[0];
    EXPECT_NEAR(greyNow, (10 * 299 + 250 * 587 + 10 * 114) / 1000, 2) << "the grey copy follows the new version";
    EXPECT_EQ(presenter_->CachedTextures(), 1u);

    DrawList empty;
    for (uint64_t i = 0; i < SdlGpuPresenter::kEvictFrames / 2; ++i) presenter_->Draw(empty);
    EXPECT_EQ(presenter_->CachedTextures(), 1u);
    for (uint64_t i = 0; i < SdlGpuPresenter::kEvictFrames; ++i) presenter_->Draw(empty);
    EXPECT_EQ(presenter_->CachedTextures(), 0u);

    Image again = Shot(list);  // evicted pictures come back on their next use
    EXPECT_EQ(At(again, 12, 12)[1], 250);
    EXPECT_EQ(presenter_->CachedTextures(), 1u);
}
