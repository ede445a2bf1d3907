#pragma once
// Rasterised SVG pictures, kept on disk so that a picture is rasterised once per content and size, not at
// every start. A cache file holds the RGBA pixels of one picture under the hash of its SVG text and scale,
// in a folder (a set) per scale, that is per window size:
//     <cache dir>/sprites/<scale>/<key>.pz   "FMPX", format 2, key, width, height, packed size, then the
//                                            width * height * 4 bytes of RGBA compressed as one LZ4 block.
//     <cache dir>/sprites/<scale>/used       empty; its time is when a process last used the set.
// Files are written to a temporary name and renamed, so a crash never leaves a torn picture; a file that
// does not match its header is ignored and written again. The whole cache is kept within a bound (20 MB):
// when a new set would pass it, the sets least recently used are removed, never one this process uses.
//
// SVG sprites load their pixels on first draw (Sprite::Pixels). In the default mode the first draw
// reads the cache or rasterises at once (headless runs, tests, the contact sheet: a screenshot always
// has every picture). In background mode (the window) a picture missing from the cache is rasterised
// on a worker thread; the node draws nothing until its pixels are handed to the frame thread. The worker
// also fills the cache for every other picture of the game while nothing is asked of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

namespace SpriteCache {

struct Size {
    int width = 0;
    int height = 0;
};

// The folder that holds the cache files (created when missing); empty turns the disk cache off.
void SetDir(std::string dir);
std::string Dir();  // a copy: the worker thread reads it while a test may set it

// Hash of an SVG text at a scale: the cache key.
uint64_t Key(std::string_view svgText, float scale);

// The folder name of the set of pictures at a scale ("1", "0.85").
std::string SetName(float scale);

// The size stored for a key, without reading the pixels; none when there is no sound file. Reading or
// writing a set marks it as in use by this process.
std::optional<Size> Peek(uint64_t key, float scale);
// The pixels stored for a key; null when missing or damaged.
std::shared_ptr<Image> Read(uint64_t key, float scale);
// Stores the pixels (write and rename); false when the folder cannot be written (logged once). The first
// picture of a new set makes room for the set first (Trim).
bool Write(uint64_t key, float scale, const Image& image);

// The bound of the whole cache on disk, in bytes (20 MB unless a test sets another).
void SetLimit(uint64_t bytes);
// Removes the least recently used sets that no process of this run uses until the cache with `reserve`
// more bytes fits the bound. Answers the bytes removed.
uint64_t Trim(uint64_t reserve);
// Forgets which sets this process used (tests: as a new process would start).
void ForgetUse();

// Rasterises an SVG text at a scale (SDL_image), at exactly `size` when given. Thread-safe.
std::shared_ptr<Image> Rasterise(std::string_view svgText, float scale, std::optional<Size> size);
// The width and height an SVG declares on its root element times the scale, when both are plain numbers.
std::optional<Size> DeclaredSize(std::string_view svgText, float scale);

// Background mode: a worker thread rasterises pictures missing from the cache. Off by default.
void SetBackground(bool on);
bool Background();
// Files to rasterise into the cache when the worker has nothing a frame waits for (every SVG of the
// game, say); the worker reads them and skips those already in the cache.
void Prewarm(std::vector<std::string> svgFiles, float scale);
// Waits until the worker has nothing left to do (tests and benchmarks).
void WaitIdle();

// The frame whose draw list is being built (the window's engine says so every frame): a picture remembers
// the last frame that drew it, so the pictures no open screen shows can be let go (Resources).
void NoteFrame(uint64_t frame);
uint64_t Frame();
// How many sprite pictures have been made since the start (decoded, rasterised or read from the cache):
// a frame that made one showed something for the first time in a while.
void NotePictureMade();
uint64_t PicturesMade();

}  // namespace SpriteCache

// The pixels of one SVG sprite, loaded on first draw.
class SvgPixels : public SpritePixelSource {
public:
    SvgPixels(std::string file, std::string text, float scale, uint64_t key, SpriteCache::Size size);
    const Image* Ready() override;
    // Loads at once whatever the mode (the contact sheet, tests).
    const Image* Load();
    // Lets the pixels go when no frame after `frame` drew them; the next draw reads them back from the
    // cache (or makes them again). Answers the bytes let go.
    size_t ReleaseIfUndrawnSince(uint64_t frame);

private:
    bool HaveText();
    std::string file_;
    std::string text_;  // kept until the pixels are there
    float scale_;
    uint64_t key_;
    SpriteCache::Size size_;
    std::shared_ptr<const Image> image_;
    bool requested_ = false;
    bool failed_ = false;
    uint64_t lastDrawn_ = 0;
};

}  // namespace eng
