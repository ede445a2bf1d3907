#pragma once
// SDL_ttf's calls that the text rasteriser makes, on stb_truetype (see SDL.h). No shaping: a run is its
// code points' glyphs set one after another on the pen, without kerning.
#include "SDL.h"

struct _TTF_Font;
using TTF_Font = _TTF_Font;
constexpr int TTF_STYLE_BOLD = 0x01;

int TTF_Init();
int TTF_WasInit();
const char* TTF_GetError();
TTF_Font* TTF_OpenFontIndex(const char* file, int ptsize, long index);
void TTF_CloseFont(TTF_Font* font);
int TTF_SetFontSize(TTF_Font* font, int ptsize);
void TTF_SetFontStyle(TTF_Font* font, int style);
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch);
int TTF_FontAscent(const TTF_Font* font);
int TTF_FontDescent(const TTF_Font* font);
int TTF_FontLineSkip(const TTF_Font* font);
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance);
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color fg);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg);
