// The floor the game's window figures are held against: a bare SDL2 program that draws the same kind of
// scene as the board (a full-window background, 25 sprites bobbing gently, a text that changes every
// second) with SDL's own software renderer, at 60 frames a second, then quits.
//
//   sdl_floor [--seconds S] [--idle] [--size WxH]
//
// --idle keeps the sprites still (only the text changes), as an idle board with no one touching it.
// It prints, like `finmerry --timings`, when its first frame was on screen (ms since exec).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const auto kExec = std::chrono::steady_clock::now();

double MsSinceExec() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kExec).count();
}

// A round, shaded picture with a soft edge, like a fish or chest sprite.
SDL_Surface* MakeSprite(int size, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            const float a = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            const float shade = 1.0f - 0.35f * d;
            row[x * 4 + 0] = Uint8(r * shade), row[x * 4 + 1] = Uint8(g * shade), row[x * 4 + 2] = Uint8(b * shade);
            row[x * 4 + 3] = Uint8(a * 255);
        }
    }
    return s;
}

SDL_Surface* MakeBackground(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = Uint8(120 + 60 * y / h), row[x * 4 + 1] = Uint8(200 - 40 * y / h);
            row[x * 4 + 2] = Uint8(210 - (x * 30) / w), row[x * 4 + 3] = 255;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    bool idle = false;
    int w = 720, h = 1280;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--idle")) idle = true;
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (!std::strcmp(argv[i], "--help")) {
            std::printf(
                "usage: sdl_floor [--seconds S] [--idle] [--size WxH]\n\n"
                "The bare SDL2 program the game's window is measured against: a background, 25 sprites and a\n"
                "changing text drawn by SDL's software renderer. Prints its first frame as --timings does.\n\n"
                "  --seconds S   how long to run (default 10)\n"
                "  --idle        draw nothing new after the first frame (the idle floor)\n"
                "  --size WxH    window size (default 720x1280)\n"
                "  --help        this text\n");
            return 0;
        } else {
            std::fprintf(stderr, "usage: sdl_floor [--seconds S] [--idle] [--size WxH]\n");
            return 2;
        }
    }
    // The window surface in plain memory, drawn by SDL's own software renderer (no GL behind it).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Renderer* ren = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 36);
    if (ren == nullptr || font == nullptr) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* bg = SDL_CreateTextureFromSurface(ren, MakeBackground(w, h));
    std::vector<SDL_Texture*> sprites;
    for (int i = 0; i < 5; ++i) {
        SDL_Surface* s = MakeSprite(160, Uint8(200 + i * 10), Uint8(120 + i * 25), Uint8(60 + i * 30));
        sprites.push_back(SDL_CreateTextureFromSurface(ren, s));
        SDL_FreeSurface(s);
    }
    SDL_Texture* text = nullptr;
    SDL_Rect textRect{0, 0, 0, 0};
    int shownSecond = -1;
    const double period = 1.0 / 60;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    long frames = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t >= seconds) break;
        if (int(t) != shownSecond) {
            shownSecond = int(t);
            if (text) SDL_DestroyTexture(text);
            const std::string label = "Coins " + std::to_string(1000 + shownSecond * 37);
            SDL_Surface* ts = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255});
            text = SDL_CreateTextureFromSurface(ren, ts);
            textRect = {w / 2 - ts->w / 2, 60, ts->w, ts->h};
            SDL_FreeSurface(ts);
        }
        SDL_RenderCopy(ren, bg, nullptr, nullptr);
        for (int i = 0; i < 25; ++i) {
            const int col = i % 5, row = i / 5;
            const double bob = idle ? 0 : 6 * std::sin(t * 2.0 + i);
            const int size = w / 6;
            SDL_Rect r{w / 12 + col * (w / 6) + (w / 6 - size) / 2, h / 4 + row * (w / 6) + int(bob), size, size};
            SDL_RenderCopy(ren, sprites[size_t(i % 5)], nullptr, &r);
        }
        SDL_RenderCopy(ren, text, nullptr, &textRect);
        SDL_RenderPresent(ren);
        SDL_UpdateWindowSurface(window);
        if (++frames == 1) std::printf("floor: first frame at %.1f ms\n", MsSinceExec());
        next += std::chrono::microseconds(long(period * 1e6));
        const auto now = std::chrono::steady_clock::now();
        if (next > now) SDL_Delay(Uint32(std::chrono::duration<double, std::milli>(next - now).count()));
        else next = now;
    }
    std::printf("floor: %ld frames\n", frames);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
