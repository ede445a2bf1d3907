#include "engine/resources/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <lz4.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unistd.h>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/Timings.h"

namespace eng {
namespace {

constexpr const char* kTag = "SpriteCache";
constexpr char kMagic[4] = {'F', 'M', 'P', 'X'};
// 2: the pixels LZ4-compressed (flat art shrinks about tenfold and decompresses faster than the disk reads
// it raw). Files of format 1 (raw pixels, ".px") are removed by the worker.
constexpr uint32_t kFormat = 2;
constexpr size_t kHeader = 4 + 4 + 8 + 4 + 4 + 4;
constexpr int kMaxSide = 8192;
constexpr uint64_t kDefaultLimit = 20'000'000;
// In each set's folder: its time is when a process last used the set (the least recently used go first).
constexpr const char* kStamp = "used";

struct Job {
    uint64_t key = 0;
    std::string text;  // empty: read `file` first
    std::string file;
    float scale = 1;
    std::optional<SpriteCache::Size> size;
};

struct State {
    std::mutex mutex;
    std::string dir;
    bool dirSet = false;
    bool writeFailed = false;
    uint64_t limit = kDefaultLimit;
    std::set<std::string> inUse;  // the sets this process reads or writes: never trimmed away
    bool grew = false;            // a picture was written since the last trim
    // Background worker.
    bool background = false;
    std::thread worker;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> urgent;   // pictures a frame is waiting for
    std::deque<Job> prewarm;  // the rest of the game's pictures
    int busy = 0;
    std::unordered_map<uint64_t, std::shared_ptr<Image>> done;
    std::unordered_map<uint64_t, bool> failed;
};

State& S() {
    static State* s = new State();  // never destroyed: the worker may outlive static destructors
    return *s;
}

std::atomic<uint64_t> g_frame{0};
std::atomic<uint64_t> g_picturesMade{0};

std::string DefaultDir() { return CacheDir() + "/sprites"; }

std::string DirLocked(State& s) {
    if (!s.dirSet) {
        s.dir = DefaultDir();
        s.dirSet = true;
    }
    return s.dir;
}

std::string FileFor(const std::string& dir, float scale, uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pz", static_cast<unsigned long long>(key));
    return dir + "/" + SpriteCache::SetName(scale) + "/" + name;
}

void Stamp(const std::filesystem::path& set) {
    std::error_code ec;
    std::filesystem::last_write_time(set / kStamp, std::filesystem::file_time_type::clock::now(), ec);
    if (ec && std::filesystem::is_directory(set, ec)) std::ofstream(set / kStamp, std::ios::binary | std::ios::trunc).flush();
}

// The first time this process uses a set, the set is marked in use and its stamp is renewed.
void NoteUse(const std::string& dir, float scale) {
    const std::string set = SpriteCache::SetName(scale);
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.inUse.insert(set).second) return;
    }
    Stamp(std::filesystem::path(dir) / set);
}

struct SetOnDisk {
    std::string name;
    uint64_t bytes = 0;
    std::filesystem::file_time_type used;
};

std::vector<SetOnDisk> SetsOnDisk(const std::string& dir) {
    std::vector<SetOnDisk> sets;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_directory(e)) continue;
        SetOnDisk set{it->path().filename().string(), 0, {}};
        set.used = std::filesystem::last_write_time(it->path() / kStamp, e);
        if (e) set.used = std::filesystem::last_write_time(it->path(), e);
        for (std::filesystem::directory_iterator f(it->path(), e), fend; !e && f != fend; f.increment(e)) {
            // A file gone since the listing (the worker's temporary one) answers -1 as its size: not counted.
            std::error_code fe;
            if (!f->is_regular_file(fe)) continue;
            const std::uintmax_t size = f->file_size(fe);
            if (!fe) set.bytes += size;
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint64_t Get(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

std::shared_ptr<Image> FromSurface(SDL_Surface* surf) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    if (conv == nullptr) return nullptr;
    auto img = std::make_shared<Image>();
    img->width = conv->w;
    img->height = conv->h;
    img->rgba.resize(size_t(conv->w) * size_t(conv->h) * 4);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * size_t(conv->pitch);
        std::memcpy(img->rgba.data() + size_t(y) * size_t(conv->w) * 4, row, size_t(conv->w) * 4);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return img;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Rasterises (or reads from the cache) and stores the result: the worker's one job.
std::shared_ptr<Image> Produce(Job& job) {
    if (job.text.empty()) {  // a picture to prewarm: only when it is not in the cache yet
        if (!ReadFile(job.file, job.text)) return nullptr;
        job.key = SpriteCache::Key(job.text, job.scale);
        if (SpriteCache::Peek(job.key, job.scale)) return nullptr;
    } else if (auto img = SpriteCache::Read(job.key, job.scale)) {
        return img;
    }
    auto img = SpriteCache::Rasterise(job.text, job.scale, job.size ? job.size : SpriteCache::DeclaredSize(job.text, job.scale));
    if (img) SpriteCache::Write(job.key, job.scale, *img);
    return img;
}

// Pictures of the older layouts (raw ".px" files of format 1, and files of every scale side by side in the
// cache folder itself) are never read again: they go, once per process, off the frame thread.
void RemoveOldLayoutFiles() {
    const std::string dir = SpriteCache::Dir();
    if (dir.empty()) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const std::string name = it->path().filename().string();
        if (it->path().extension() != ".px" && it->path().extension() != ".pz" && name.find(".pz.tmp") == std::string::npos)
            continue;
        std::filesystem::remove(it->path(), e);
    }
}

void WorkerLoop() {
    RemoveOldLayoutFiles();
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return !s.urgent.empty() || !s.prewarm.empty(); });
        const bool urgent = !s.urgent.empty();
        Job job = urgent ? std::move(s.urgent.front()) : std::move(s.prewarm.front());
        if (urgent) s.urgent.pop_front();
        else s.prewarm.pop_front();
        ++s.busy;
        lock.unlock();
        std::shared_ptr<Image> img = Produce(job);
        lock.lock();
        --s.busy;
        if (urgent) {
            if (img) s.done[job.key] = std::move(img);
            else s.failed[job.key] = true;
        }
        if (s.urgent.empty() && s.prewarm.empty() && s.busy == 0) {
            // Done for now: the sets' real sizes are known, so the bound is checked again.
            if (s.grew) {
                lock.unlock();
                SpriteCache::Trim(0);
                lock.lock();
            }
            if (s.urgent.empty() && s.prewarm.empty() && s.busy == 0) s.idle.notify_all();
        }
    }
}

void StartWorkerLocked(State& s) {
    if (s.worker.joinable()) return;
    s.worker = std::thread(WorkerLoop);
    s.worker.detach();  // runs until the process ends; a picture cut off at exit is never renamed in
}

}  // namespace

namespace SpriteCache {

void SetDir(std::string dir) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    s.dir = std::move(dir);
    s.dirSet = true;
    s.writeFailed = false;
}

std::string Dir() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return DirLocked(s);
}

uint64_t Key(std::string_view svgText, float scale) {
    // FNV-1a over the format, the scale's bits and the text.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    uint32_t bits;
    std::memcpy(&bits, &scale, sizeof bits);
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>((kFormat >> (8 * i)) & 0xff));
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>((bits >> (8 * i)) & 0xff));
    for (char c : svgText) mix(static_cast<unsigned char>(c));
    return h;
}

std::string SetName(float scale) {
    char name[32];
    std::snprintf(name, sizeof name, "%.4g", double(scale));
    return name;
}

void SetLimit(uint64_t bytes) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.limit = bytes;
}

void ForgetUse() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.inUse.clear();
}

uint64_t Trim(uint64_t reserve) {
    const std::string dir = Dir();
    if (dir.empty()) return 0;
    uint64_t limit = 0;
    std::set<std::string> inUse;
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        limit = s.limit;
        inUse = s.inUse;
        s.grew = false;
    }
    std::vector<SetOnDisk> sets = SetsOnDisk(dir);
    uint64_t total = reserve;
    for (const SetOnDisk& set : sets) total += set.bytes;
    if (total <= limit) return 0;
    std::sort(sets.begin(), sets.end(), [](const SetOnDisk& a, const SetOnDisk& b) { return a.used < b.used; });
    uint64_t removed = 0;
    for (const SetOnDisk& set : sets) {
        if (total <= limit) break;
        if (inUse.count(set.name) != 0) continue;
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(dir) / set.name, ec);
        if (ec) continue;
        char line[160];
        std::snprintf(line, sizeof line,
                      "removed the pictures cached at scale %s (%.1f MB, the least recently used) to keep the "
                      "picture cache within %.1f MB",
                      set.name.c_str(), double(set.bytes) / 1e6, double(limit) / 1e6);
        Log::Info(kTag, line);
        total -= set.bytes;
        removed += set.bytes;
    }
    return removed;
}

std::optional<Size> Peek(uint64_t key, float scale) {
    const std::string dir = Dir();
    if (dir.empty()) return std::nullopt;
    NoteUse(dir, scale);
    std::ifstream in(FileFor(dir, scale, key), std::ios::binary);
    unsigned char head[kHeader];
    if (!in.read(reinterpret_cast<char*>(head), kHeader)) return std::nullopt;
    if (std::memcmp(head, kMagic, 4) != 0 || Get(head + 4, 4) != kFormat || Get(head + 8, 8) != key) return std::nullopt;
    return Size{int(Get(head + 16, 4)), int(Get(head + 20, 4))};
}

std::shared_ptr<Image> Read(uint64_t key, float scale) {
    const std::string dir = Dir();
    if (dir.empty()) return nullptr;
    NoteUse(dir, scale);
    std::FILE* f = std::fopen(FileFor(dir, scale, key).c_str(), "rb");
    if (f == nullptr) return nullptr;
    std::shared_ptr<Image> img;
    unsigned char head[kHeader];
    if (std::fread(head, 1, kHeader, f) == kHeader && std::memcmp(head, kMagic, 4) == 0 && Get(head + 4, 4) == kFormat &&
        Get(head + 8, 8) == key) {
        const uint64_t w = Get(head + 16, 4), h = Get(head + 20, 4), packed = Get(head + 24, 4);
        const uint64_t raw = w * h * 4;
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && packed > 0 &&
            packed <= uint64_t(LZ4_compressBound(int(raw)))) {
            // Straight into a buffer of the file's size, then into the picture's own pixels: both at once
            // are the most a read holds.
            std::string bytes(size_t(packed), '\0');
            unsigned char extra;
            if (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fread(&extra, 1, 1, f) == 0) {
                auto candidate = std::make_shared<Image>();
                candidate->width = int(w);
                candidate->height = int(h);
                candidate->rgba.resize(size_t(raw));
                const int got = LZ4_decompress_safe(bytes.data(), reinterpret_cast<char*>(candidate->rgba.data()),
                                                    int(packed), int(raw));
                if (got == int(raw)) img = std::move(candidate);
            }
        }
    }
    std::fclose(f);
    return img;
}

bool Write(uint64_t key, float scale, const Image& image) {
    const std::string dir = Dir();
    if (dir.empty() || image.width <= 0 || image.height <= 0) return false;
    const std::filesystem::path set = std::filesystem::path(dir) / SetName(scale);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(set, ec)) {
        // A new set (a window of a new size): room is made for it first, taking the largest set there is
        // as its likely size. The worker checks the bound again once it is filled.
        {
            State& s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            s.inUse.insert(SetName(scale));
        }
        uint64_t largest = 0;
        for (const SetOnDisk& other : SetsOnDisk(dir)) largest = std::max(largest, other.bytes);
        Trim(largest);
        if (std::filesystem::create_directory(set, ec)) Stamp(set);
    }
    std::string bytes(kMagic, 4);
    Put32(bytes, kFormat);
    Put64(bytes, key);
    Put32(bytes, uint32_t(image.width));
    Put32(bytes, uint32_t(image.height));
    const int raw = int(image.rgba.size());
    bytes.resize(kHeader + size_t(LZ4_compressBound(raw)));
    const int packed = LZ4_compress_default(reinterpret_cast<const char*>(image.rgba.data()), bytes.data() + kHeader, raw,
                                            LZ4_compressBound(raw));
    if (packed <= 0) return false;
    bytes.resize(kHeader + size_t(packed));
    for (int i = 0; i < 4; ++i) bytes[kHeader - 4 + size_t(i)] = static_cast<char>((uint32_t(packed) >> (8 * i)) & 0xff);
    const std::string file = FileFor(dir, scale, key);
    const std::string tmp = file + ".tmp" + std::to_string(getpid()) + "-" +
                            std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        ok = out && out.write(bytes.data(), std::streamsize(bytes.size())) && out.flush();
    }
    if (ok) {
        std::filesystem::rename(tmp, file, ec);
        ok = !ec;
    }
    if (ok) {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.grew = true;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.writeFailed) Log::Warn(kTag, "cannot write the picture cache in " + dir + "; pictures are rasterised at each start");
        s.writeFailed = true;
    }
    return ok;
}

std::optional<Size> DeclaredSize(std::string_view text, float scale) {
    const size_t open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    auto attr = [&tag](std::string_view name) -> std::optional<float> {
        size_t at = 0;
        while ((at = tag.find(name, at)) != std::string_view::npos) {
            const bool word = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
            const size_t eq = at + name.size();
            if (word && eq + 1 < tag.size() && tag[eq] == '=' && (tag[eq + 1] == '"' || tag[eq + 1] == '\'')) {
                const char q = tag[eq + 1];
                const size_t end = tag.find(q, eq + 2);
                if (end == std::string_view::npos) return std::nullopt;
                const std::string value(tag.substr(eq + 2, end - eq - 2));
                char* stop = nullptr;
                const float v = std::strtof(value.c_str(), &stop);
                // Plain numbers (or "px") only: other units are left to the rasteriser.
                if (stop == value.c_str() || !(std::string_view(stop).empty() || std::string_view(stop) == "px")) return std::nullopt;
                if (!std::isfinite(v) || v <= 0) return std::nullopt;
                return v;
            }
            at = eq;
        }
        return std::nullopt;
    };
    const auto w = attr("width"), h = attr("height");
    if (!w || !h) return std::nullopt;
    const long sw = std::lround(*w * scale), sh = std::lround(*h * scale);
    if (sw < 1 || sh < 1 || sw > kMaxSide || sh > kMaxSide) return std::nullopt;
    return Size{int(sw), int(sh)};
}

std::shared_ptr<Image> Rasterise(std::string_view text, float scale, std::optional<Size> size) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* surf = nullptr;
    if (size) {
        surf = IMG_LoadSizedSVG_RW(rw, size->width, size->height);
    } else {
        surf = IMG_LoadSVG_RW(rw);
        if (surf != nullptr && std::fabs(scale - 1.0f) > 1e-4f) {
            const int w = std::max(1, int(std::lround(float(surf->w) * scale)));
            const int h = std::max(1, int(std::lround(float(surf->h) * scale)));
            SDL_FreeSurface(surf);
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            surf = IMG_LoadSizedSVG_RW(rw, w, h);
        }
    }
    SDL_RWclose(rw);
    if (surf == nullptr) return nullptr;
    auto img = FromSurface(surf);
    SDL_FreeSurface(surf);
    return img;
}

void SetBackground(bool on) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.background = on;
    if (on) StartWorkerLocked(s);
}

bool Background() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.background;
}

void Prewarm(std::vector<std::string> files, float scale) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.background) return;
    for (std::string& f : files) {
        Job job;
        job.file = std::move(f);
        job.scale = scale;
        s.prewarm.push_back(std::move(job));
    }
    s.wake.notify_one();
}

void NoteFrame(uint64_t frame) { g_frame.store(frame, std::memory_order_relaxed); }
uint64_t Frame() { return g_frame.load(std::memory_order_relaxed); }
void NotePictureMade() { g_picturesMade.fetch_add(1, std::memory_order_relaxed); }
uint64_t PicturesMade() { return g_picturesMade.load(std::memory_order_relaxed); }

void WaitIdle() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.idle.wait(lock, [&] { return s.urgent.empty() && s.prewarm.empty() && s.busy == 0; });
}

}  // namespace SpriteCache

SvgPixels::SvgPixels(std::string file, std::string text, float scale, uint64_t key, SpriteCache::Size size)
    : file_(std::move(file)), text_(std::move(text)), scale_(scale), key_(key), size_(size) {}

bool SvgPixels::HaveText() {
    // Pixels let go earlier: the SVG text went with the first ones, and a cache that lost the picture needs it.
    if (!text_.empty() || ReadFile(file_, text_)) return true;
    failed_ = true;
    Log::Error(kTag, "cannot read " + file_);
    return false;
}

const Image* SvgPixels::Load() {
    if (image_ || failed_ || !HaveText()) return image_.get();
    const auto started = std::chrono::steady_clock::now();
    Job job{key_, text_, file_, scale_, size_};
    std::shared_ptr<Image> img = Produce(job);
    Timings::Add("sprite pictures made on the frame thread",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (img && (img->width != size_.width || img->height != size_.height)) img.reset();
    if (!img) {
        failed_ = true;
        Log::Error(kTag, "cannot rasterise " + file_);
        return nullptr;
    }
    img->id = NextImageId();
    image_ = std::move(img);
    SpriteCache::NotePictureMade();
    text_.clear();
    text_.shrink_to_fit();
    return image_.get();
}

size_t SvgPixels::ReleaseIfUndrawnSince(uint64_t frame) {
    if (!image_ || lastDrawn_ > frame || requested_) return 0;
    const size_t bytes = image_->rgba.size();
    image_.reset();
    return bytes;
}

const Image* SvgPixels::Ready() {
    lastDrawn_ = SpriteCache::Frame();
    if (image_ || failed_ || !HaveText()) return image_.get();
    State& s = S();
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (!s.background) {
            lock.unlock();
            return Load();
        }
        if (requested_) {
            auto it = s.done.find(key_);
            if (it == s.done.end()) {
                if (s.failed.count(key_) != 0) {
                    failed_ = true;
                    Log::Error(kTag, "cannot rasterise " + file_);
                }
                return nullptr;  // not yet: the node draws nothing this frame
            }
            std::shared_ptr<Image> img = std::move(it->second);
            s.done.erase(it);
            requested_ = false;
            if (img->width != size_.width || img->height != size_.height) {
                failed_ = true;
                return nullptr;
            }
            img->id = NextImageId();
            image_ = std::move(img);
            SpriteCache::NotePictureMade();
            text_.clear();
            text_.shrink_to_fit();
            return image_.get();
        }
    }
    // First ask: a picture already in the cache is read at once; a new one goes to the worker.
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<Image> cached = SpriteCache::Read(key_, scale_);
    Timings::Add("sprite pictures read from the cache",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (auto img = std::move(cached); img && img->width == size_.width && img->height == size_.height) {
        img->id = NextImageId();
        image_ = std::move(img);
        SpriteCache::NotePictureMade();
        text_.clear();
        return image_.get();
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    requested_ = true;
    s.urgent.push_back(Job{key_, text_, file_, scale_, size_});
    s.wake.notify_one();
    return nullptr;
}

}  // namespace eng
