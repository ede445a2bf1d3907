#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteCache.h"

namespace eng {
namespace {

constexpr const char* kTag = "Resources";

// Sprites are looked up by path whenever a look changes (a button going grey, a bubble turning over): a hit
// is found with the caller's string_view, without building a key.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

struct State {
    std::recursive_mutex mutex;
    std::string root;
    bool rootSet = false;
    float svgScale = 1.0f;
    std::unordered_map<std::string, SpritePtr, PathHash, std::equal_to<>> sprites;  // null caches a miss
    // The file each audio path resolved to; none caches a miss. Sounds are played by path many times a
    // second, so a hit must not build strings: the map is searched with the caller's string_view.
    std::map<std::string, std::optional<std::string>, std::less<>> audio;
    std::set<std::string> reported;                        // paths already logged
};

State& S() {
    static State* s = new State();
    return *s;
}

const std::string& RootLocked(State& s) {
    if (!s.rootSet) {
        std::string var = ProductName() + "_ASSETS";
        for (char& c : var) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : (c == '-' ? '_' : c);
        const char* env = std::getenv(var.c_str());
        s.root = (env != nullptr && env[0] != '\0') ? env : Resources::DefaultRoot();
        while (s.root.size() > 1 && s.root.back() == '/') s.root.pop_back();
        s.rootSet = true;
    }
    return s.root;
}

void ReportOnce(State& s, const std::string& key, LogLevel level, const std::string& message) {
    if (s.reported.insert(key).second) Log::Write(level, kTag, message);
}

// A resource path is relative and stays inside the asset folder: no absolute paths, no "..", no
// backslashes or NUL bytes that other layers might read differently.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Full path of the file when `path` is acceptable; logs a rejection once.
std::optional<std::string> Resolve(State& s, std::string_view path) {
    if (!SafePath(path)) {
        ReportOnce(s, "reject:" + std::string(path), LogLevel::Warning,
                   "rejected resource path outside the asset folder: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    return RootLocked(s) + "/" + std::string(path);
}

bool IsFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

const std::optional<std::string>& AudioFileLocked(State& s, std::string_view path) {
    if (auto it = s.audio.find(path); it != s.audio.end()) return it->second;
    std::optional<std::string> file;
    if (auto base = Resolve(s, path)) {
        for (const char* ext : {".ogg", ".wav"}) {
            if (IsFile(*base + ext)) {
                file = *base + ext;
                break;
            }
        }
        if (!file) ReportOnce(s, "miss:" + std::string(path), LogLevel::Warning, "audio not found: " + *base + " (.ogg, .wav)");
    }
    return s.audio.emplace(std::string(path), std::move(file)).first->second;
}

std::shared_ptr<Image> ToImage(SDL_Surface* surf) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    if (conv == nullptr) return nullptr;
    auto img = std::make_shared<Image>();
    img->width = conv->w;
    img->height = conv->h;
    img->id = NextImageId();
    img->rgba.resize(size_t(conv->w) * size_t(conv->h) * 4);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * size_t(conv->pitch);
        std::copy(row, row + size_t(conv->w) * 4, img->rgba.begin() + std::ptrdiff_t(size_t(y) * size_t(conv->w) * 4));
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return img;
}

SDL_Surface* LoadSvg(const std::string& file, float scale) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw == nullptr) return nullptr;
    SDL_Surface* surf = IMG_LoadSVG_RW(rw);
    if (surf != nullptr && std::fabs(scale - 1.0f) > 1e-4f) {
        int w = std::max(1, int(std::lround(float(surf->w) * scale)));
        int h = std::max(1, int(std::lround(float(surf->h) * scale)));
        SDL_FreeSurface(surf);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        surf = IMG_LoadSizedSVG_RW(rw, w, h);
    }
    SDL_RWclose(rw);
    return surf;
}

}  // namespace

std::string Resources::DefaultRootFor(const std::string& exe) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path bin = fs::path(exe).parent_path();
    const fs::path installed = bin.parent_path() / "share" / ProductName() / "assets";
    for (const fs::path& dir : {installed, bin.parent_path() / "assets", bin.parent_path().parent_path() / "assets"}) {
        if (!fs::is_directory(dir, ec)) continue;
        const fs::path full = fs::weakly_canonical(dir, ec);
        return (ec ? dir : full).string();
    }
    return "assets";
}

std::string Resources::DefaultRoot() {
#ifdef FINMERRY_ASSET_DIR
    // A build whose assets sit at one fixed place of its own file system (the browser build's packaged
    // files) names it; a desktop build does not, so no path of the build machine goes into it.
    return FINMERRY_ASSET_DIR;
#else
    const std::string exe = ExecutablePath();
    return exe.empty() ? std::string("assets") : DefaultRootFor(exe);
#endif
}

void Resources::SetRoot(std::string root) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    s.root = std::move(root);
    s.rootSet = true;
    s.sprites.clear();
    s.audio.clear();
    s.reported.clear();
}

const std::string& Resources::Root() {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return RootLocked(s);
}

SpritePtr Resources::LoadSprite(std::string_view path) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second;
    const std::string key(path);
    auto base = Resolve(s, path);
    if (!base) return nullptr;
    SDL_Surface* surf = nullptr;
    std::string used;
    if (IsFile(*base + ".png")) {
        used = *base + ".png";
        surf = IMG_Load(used.c_str());
    } else if (IsFile(*base + ".svg")) {
        used = *base + ".svg";
        // The picture is rasterised (or read from the picture cache) when it is first drawn; its size
        // is the one the SVG declares. An SVG without a plain size is rasterised now.
        std::string text;
        {
            std::ifstream in(used, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (std::optional<SpriteCache::Size> size = SpriteCache::DeclaredSize(text, s.svgScale)) {
            auto sp = std::make_shared<Sprite>();
            sp->name = key;
            sp->region = {0, 0, float(size->width), float(size->height)};
            sp->pixelsPerUnit = s.svgScale;
            const uint64_t cacheKey = SpriteCache::Key(text, s.svgScale);
            sp->source = std::make_shared<SvgPixels>(used, std::move(text), s.svgScale, cacheKey, *size);
            s.sprites[key] = sp;
            SpriteCache::NotePictureMade();
            return sp;
        }
        surf = LoadSvg(used, s.svgScale);
    }
    SpritePtr sprite;
    if (surf != nullptr) {
        if (auto img = ToImage(surf)) {
            auto sp = std::make_shared<Sprite>();
            sp->name = key;
            sp->region = {0, 0, float(img->width), float(img->height)};
            if (used.ends_with(".svg")) sp->pixelsPerUnit = s.svgScale;
            sp->image = std::move(img);
            sprite = std::move(sp);
        }
        SDL_FreeSurface(surf);
    }
    if (!sprite) {
        if (used.empty()) {
            ReportOnce(s, "miss:" + key, LogLevel::Warning, "sprite not found: " + *base + " (.png, .svg)");
        } else {
            ReportOnce(s, "bad:" + key, LogLevel::Error, "cannot decode " + used + ": " + IMG_GetError());
        }
    }
    s.sprites[key] = sprite;
    SpriteCache::NotePictureMade();
    return sprite;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    auto base = Resolve(s, path);
    if (!base) return std::nullopt;
    for (const char* ext : {".csv", ".txt", ".json", ""}) {
        std::string file = *base + ext;
        if (!IsFile(file)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            ReportOnce(s, "read:" + file, LogLevel::Error, "cannot read " + file);
            return std::nullopt;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    ReportOnce(s, "miss:" + std::string(path), LogLevel::Warning,
               "text not found: " + *base + " (.csv, .txt, .json)");
    return std::nullopt;
}

std::optional<std::string> Resources::FindAudio(std::string_view path) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return AudioFileLocked(s, path);
}

bool Resources::HasAudio(std::string_view path) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return AudioFileLocked(s, path).has_value();
}

bool Resources::Exists(std::string_view path) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    auto base = Resolve(s, path);
    if (!base) return false;
    for (const char* ext : {".png", ".svg", ".csv", ".txt", ".json", ".ogg", ".wav", ""})
        if (IsFile(*base + ext)) return true;
    return false;
}

void Resources::SetSvgScale(float scale) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!(scale > 0.0f) || scale > 16.0f) {
        Log::Warn(kTag, "ignored SVG scale " + std::to_string(scale));
        return;
    }
    if (scale != s.svgScale) s.sprites.clear();
    s.svgScale = scale;
}

size_t Resources::ReleaseUndrawnPictures(uint64_t frame) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    size_t bytes = 0;
    for (auto& [path, sprite] : s.sprites)
        if (sprite && sprite->source)
            if (auto* svg = dynamic_cast<SvgPixels*>(sprite->source.get())) bytes += svg->ReleaseIfUndrawnSince(frame);
    return bytes;
}

void Resources::RasteriseInBackground() {
    std::vector<std::string> files;
    float scale = 1;
    {
        State& s = S();
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        scale = s.svgScale;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(RootLocked(s) + "/Sprites", ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".svg") files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    SpriteCache::SetBackground(true);
    SpriteCache::Prewarm(std::move(files), scale);
}

void Resources::ClearCache() {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sprites.clear();
    s.audio.clear();
    s.reported.clear();
}

}  // namespace eng
