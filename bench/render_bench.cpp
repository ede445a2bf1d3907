// Software rendering of a portrait frame: 25 sprites and a line of text, the scene the window draws each frame,
// and the same scene split by kind of command so a regression shows which path it is in.
#include <benchmark/benchmark.h>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextRaster.h"

namespace {

eng::Image MakeSprite(int size) {
    eng::Image img;
    img.width = img.height = size;
    img.id = eng::NextImageId();
    img.rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * size + x) * 4];
            int dx = x - size / 2, dy = y - size / 2;
            bool inside = dx * dx + dy * dy < (size / 2) * (size / 2);
            p[0] = uint8_t(x * 255 / size), p[1] = uint8_t(y * 255 / size), p[2] = 180;
            p[3] = inside ? 255 : 0;  // round fish with transparent corners
        }
    return img;
}

enum Only { kAll, kUnrotated, kRotated, kText, kNone };

struct Scene {
    eng::Image sprite = MakeSprite(128);
    eng::TextImage text;
    eng::DrawList list;

    explicit Scene(Only only) {
        eng::TextStyle style;
        style.size = 36;
        text = eng::RasterizeText("Coins 12.5M  合并 Объединяй", style, 680);
        list.width = 720;
        list.height = 1280;
        list.clearColor = eng::Color::Hex(0x2a7fb8);
        for (int i = 0; i < 25; ++i) {
            eng::DrawCmd cmd;
            cmd.kind = eng::DrawCmd::Kind::Image;
            cmd.image = &sprite;
            cmd.src = {0, 0, 128, 128};
            cmd.rect = {float(40 + (i % 5) * 130), float(300 + (i / 5) * 150), 120, 120};
            cmd.pivot = cmd.rect.Center();
            cmd.rotationDeg = (i % 3 == 0) ? 15.0f : 0.0f;
            cmd.color = i % 4 == 0 ? eng::Color{1, 1, 1, 0.7f} : eng::Color::White();
            const bool rotated = cmd.rotationDeg != 0;
            if (only == kAll || (only == kUnrotated && !rotated) || (only == kRotated && rotated))
                list.cmds.push_back(cmd);
        }
        if (text.image && (only == kAll || only == kText)) {
            eng::DrawCmd t;
            t.kind = eng::DrawCmd::Kind::Image;
            t.image = text.image.get();
            t.src = {0, 0, float(text.image->width), float(text.image->height)};
            t.rect = {20, 80, text.width, text.height};
            t.color = eng::Color::Hex(0xffe040);
            list.cmds.push_back(t);
        }
    }
};

void Frame(benchmark::State& state, Only only, const char* label) {
    Scene scene(only);
    eng::SoftwareRenderer renderer;
    eng::Image target;
    for (auto _ : state) {
        renderer.Render(scene.list, target);
        benchmark::DoNotOptimize(target.rgba.data());
    }
    state.SetLabel(label);
}

void BM_SoftwareFrame720x1280(benchmark::State& state) { Frame(state, kAll, "25 sprites + text"); }
void BM_SoftwareClearOnly(benchmark::State& state) { Frame(state, kNone, "clear"); }
void BM_SoftwareUnrotatedSprites(benchmark::State& state) { Frame(state, kUnrotated, "clear + 16 scaled sprites"); }
void BM_SoftwareRotatedSprites(benchmark::State& state) { Frame(state, kRotated, "clear + 9 turned sprites"); }
void BM_SoftwareText(benchmark::State& state) { Frame(state, kText, "clear + 1:1 text"); }
BENCHMARK(BM_SoftwareFrame720x1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareUnrotatedSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareRotatedSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareText)->Unit(benchmark::kMillisecond);

}  // namespace
