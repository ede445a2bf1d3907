// fm_sprite_bake DIR: rasterises every SVG picture of the game into the picture cache format under DIR
// (one file per picture, as the window's cache holds them), for builds that cannot rasterise SVG themselves
// (the browser build ships them). Exits with 1 when no picture could be made.
// fm_sprite_bake --png FILE.svg SIZE OUT.png: one SVG as a SIZE x SIZE PNG (the web app's icons).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"

namespace {

int Png(const char* svg, const char* sizeText, const char* out) {
    const int size = std::atoi(sizeText);
    std::ifstream in(svg, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in || text.empty() || size < 1 || size > 4096) {
        std::fprintf(stderr, "fm_sprite_bake: cannot read %s, or the size %s is not 1 to 4096\n", svg, sizeText);
        return 1;
    }
    const auto image = eng::SpriteCache::Rasterise(text, 1, eng::SpriteCache::Size{size, size});
    if (!image || !eng::WritePng(*image, out)) {
        std::fprintf(stderr, "fm_sprite_bake: cannot make %s from %s\n", out, svg);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--png") return Png(argv[2], argv[3], argv[4]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fm_sprite_bake DIR | fm_sprite_bake --png FILE.svg SIZE OUT.png\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "fm_sprite_bake: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    eng::SpriteCache::SetDir(argv[1]);
    eng::Resources::RasteriseInBackground();
    eng::SpriteCache::WaitIdle();
    size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], ec))
        if (entry.is_regular_file() && entry.path().extension() == ".pz") ++count;
    std::printf("%zu pictures in %s\n", count, argv[1]);
    return count > 0 ? 0 : 1;
}
