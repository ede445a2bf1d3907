// Software rendering of a portrait frame: 25 sprites and a line of text, the scene the window draws each frame.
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

void BM_SoftwareFrame720x1280(benchmark::State& state) {
    eng::Image sprite = MakeSprite(128);
    eng::TextStyle style;
    style.size = 36;
    eng::TextImage text = eng::RasterizeText("Coins 12.5M  合并 Объединяй", style, 680);
    eng::DrawList list;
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
        list.cmds.push_back(cmd);
    }
    if (text.image) {
        eng::DrawCmd t;
        t.kind = eng::DrawCmd::Kind::Image;
        t.image = text.image.get();
        t.src = {0, 0, float(text.image->width), float(text.image->height)};
        t.rect = {20, 80, text.width, text.height};
        t.color = eng::Color::Hex(0xffe040);
        list.cmds.push_back(t);
    }
    eng::SoftwareRenderer renderer;
    eng::Image target;
    for (auto _ : state) {
        renderer.Render(list, target);
        benchmark::DoNotOptimize(target.rgba.data());
    }
    state.SetLabel("25 sprites + text");
}
BENCHMARK(BM_SoftwareFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
