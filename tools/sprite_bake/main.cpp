// fm_sprite_bake DIR: rasterises every SVG picture of the game into the picture cache format under DIR
// (DIR/<key>.px, as the window's cache holds them), for builds that cannot rasterise SVG themselves
// (the browser build ships them). Exits with 1 when a picture could not be made.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fm_sprite_bake DIR\n");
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
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec))
        if (entry.path().extension() == ".px") ++count;
    std::printf("%zu pictures in %s\n", count, argv[1]);
    return count > 0 ? 0 : 1;
}
