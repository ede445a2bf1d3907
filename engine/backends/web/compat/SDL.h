#pragma once
// The browser build has no SDL. This header and SDL_ttf.h / SDL_image.h give the engine's font, picture and
// device code the small part of those libraries it calls, drawn with stb_truetype and stb_image
// (SdlCompat.cpp), so the desktop code compiles unchanged. Surfaces are always ARGB8888.
#include <cstddef>
#include <cstdint>

using Uint8 = uint8_t;
using Uint32 = uint32_t;

enum : Uint32 { SDL_PIXELFORMAT_ARGB8888 = 0x16362004u, SDL_PIXELFORMAT_ABGR8888 = 0x16762004u };
// Bytes R, G, B, A in memory (little-endian wasm).
constexpr Uint32 SDL_PIXELFORMAT_RGBA32 = SDL_PIXELFORMAT_ABGR8888;
constexpr Uint32 SDL_INIT_VIDEO = 0x20u;

struct SDL_PixelFormat {
    Uint32 format;
};

struct SDL_Surface {
    SDL_PixelFormat* format;
    int w, h, pitch;
    void* pixels;
    SDL_PixelFormat formatStore;
};

struct SDL_Color {
    Uint8 r, g, b, a;
};

struct SDL_Rect {
    int x, y, w, h;
};

struct SDL_RWops;
constexpr int RW_SEEK_SET = 0;

SDL_Surface* SDL_CreateSurface(int w, int h, Uint32 format);  // zeroed pixels
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 format, Uint32 flags);
void SDL_FreeSurface(SDL_Surface* surface);
inline int SDL_LockSurface(SDL_Surface*) { return 0; }
inline void SDL_UnlockSurface(SDL_Surface*) {}

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode);
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size);
long long SDL_RWseek(SDL_RWops* rw, long long offset, int whence);
int SDL_RWclose(SDL_RWops* rw);
// The bytes behind a stream (all of them, whatever was read).
const unsigned char* SDL_RWData(SDL_RWops* rw, size_t* size);

// No display to ask: callers fall back to their defaults.
inline Uint32 SDL_WasInit(Uint32) { return 0; }
inline int SDL_GetDisplayBounds(int, SDL_Rect*) { return -1; }
inline int SDL_GetDisplayDPI(int, float*, float*, float*) { return -1; }
const char* SDL_GetError();
void SDL_SetErrorText(const char* text);
