#pragma once
// SDL_image's calls that the resources make, on stb_image (see SDL.h). SVG pictures are not rasterised in
// the browser: the build bakes them into the picture cache, and an SVG missing from it fails to load.
#include "SDL.h"

SDL_Surface* IMG_Load(const char* file);
SDL_Surface* IMG_LoadSVG_RW(SDL_RWops* src);
SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height);
inline const char* IMG_GetError() { return SDL_GetError(); }
