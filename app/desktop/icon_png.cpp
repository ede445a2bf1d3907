// finmerry-icon-png SVG SIZE OUT.png: draws the menu icon at SIZE x SIZE pixels for the icon themes that
// want pictures (run by the build; the installed game does not need it).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: finmerry-icon-png SVG SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "finmerry-icon-png: size %s is not between 8 and 1024\n", argv[2]);
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (rw == nullptr) {
        std::fprintf(stderr, "finmerry-icon-png: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (surface == nullptr) {
        std::fprintf(stderr, "finmerry-icon-png: cannot draw %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(surface, argv[3]);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::fprintf(stderr, "finmerry-icon-png: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
