#pragma once
// Everything the game loads by path relative to the asset folder ("CSV/building", "Sprites/Buildings/10001",
// "Audio/coin"). Paths are given without extension; the loader tries the known ones. A missing resource
// returns none and logs one line naming the path. Loaded pictures and resolved audio files are cached by path.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace eng {

class Resources {
public:
    // Asset root folder; defaults to $<PRODUCT>_ASSETS, else DefaultRoot().
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Where a program finds its assets from its own place, so the same binary works from any folder:
    // installed, <prefix>/share/<product>/assets beside <prefix>/bin; in a build tree, the `assets` link
    // the build makes at the top of the tree (one or two folders above every program it builds). Falls back
    // to "assets" in the working directory.
    static std::string DefaultRoot();
    // The same for a program at `exe` (tests).
    static std::string DefaultRootFor(const std::string& exe);

    // Tries ".png" then ".svg" (SVG rasterised at its own size times svgScale).
    static SpritePtr LoadSprite(std::string_view path);
    // Text file (tries ".csv", ".txt", ".json", then the bare path). Returns none when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    // Full file-system path of an audio resource (".ogg", ".wav"), or none. The answer is cached per
    // path until ClearCache or SetRoot, misses included.
    static std::optional<std::string> FindAudio(std::string_view path);
    // Whether FindAudio finds a file, without copying its path: allocation-free once the path is cached.
    static bool HasAudio(std::string_view path);
    // True when some file for the path exists (any known extension).
    static bool Exists(std::string_view path);

    static void SetSvgScale(float scale);
    // Window start: SVG pictures missing from the picture cache are rasterised on a worker thread (a
    // node draws nothing until its picture is whole), and once the worker has nothing a frame waits
    // for, it fills the cache with every other SVG of the game. See SpriteCache.h.
    static void RasteriseInBackground();
    // Lets go of the pixels of every SVG picture no frame after `frame` drew (see SpriteCache::NoteFrame):
    // the launch page's pictures once the board shows, a closed screen's. Answers the bytes let go.
    static size_t ReleaseUndrawnPictures(uint64_t frame);
    static void ClearCache();
};

}  // namespace eng
