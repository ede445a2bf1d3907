#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"

using namespace eng;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest may run this executable's cases side by side with another build's.
        root_ = std::string(FINMERRY_TEST_OUTPUT) + "/res-root-" + std::to_string(::getpid());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/Sprites");
        std::filesystem::create_directories(root_ + "/CSV");
        std::filesystem::create_directories(root_ + "/Audio");
        Resources::SetRoot(root_ + "/");
        sink_ = Log::AddSink([this](LogLevel, std::string_view tag, std::string_view msg) {
            if (tag == "Resources") lines_.emplace_back(msg);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Resources::SetSvgScale(1.0f);
        Resources::SetRoot(FINMERRY_ASSET_DIR);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ + "/" + rel, std::ios::binary) << text;
    }
    std::string root_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<rect x='0' y='0' width='20' height='10' fill='#ff0000'/></svg>";

}  // namespace

TEST_F(ResourcesTest, LoadsPngBeforeSvgAndCachesByPath) {
    Image img;
    img.width = 3;
    img.height = 2;
    img.rgba.assign(3 * 2 * 4, 0);
    img.rgba[0] = 10, img.rgba[1] = 20, img.rgba[2] = 30, img.rgba[3] = 40;
    ASSERT_TRUE(WritePng(img, root_ + "/Sprites/fish.png"));
    Write("Sprites/fish.svg", kSvg);
    SpritePtr s = Resources::LoadSprite("Sprites/fish");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Sprites/fish");
    EXPECT_EQ(s->image->width, 3);
    EXPECT_EQ(s->region, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(std::vector<uint8_t>(s->image->rgba.begin(), s->image->rgba.begin() + 4),
              (std::vector<uint8_t>{10, 20, 30, 40}));
    EXPECT_NE(s->image->id, 0u);
    EXPECT_EQ(Resources::LoadSprite("Sprites/fish"), s);
}

TEST_F(ResourcesTest, RasterisesSvgAtScaleOnFirstDraw) {
    Write("Sprites/box.svg", kSvg);
    SpritePtr s = Resources::LoadSprite("Sprites/box");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->region, (Rect{0, 0, 20, 10}));  // the declared size, before any pixel exists
    const Image* px = s->Pixels();
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->width, 20);
    EXPECT_EQ(px->height, 10);
    EXPECT_EQ(px->rgba[0], 255);
    EXPECT_EQ(px->rgba[3], 255);
    EXPECT_NE(px->id, 0u);
    EXPECT_EQ(s->Pixels(), px);  // made once
    Resources::SetSvgScale(2.0f);
    SpritePtr big = Resources::LoadSprite("Sprites/box");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->Pixels(), nullptr);
    EXPECT_EQ(big->Pixels()->width, 40);
    EXPECT_EQ(big->Pixels()->height, 20);
}

// A picture is rasterised once per content and scale: later starts read the cache; a damaged or stale
// cache file is never drawn, it is made again.
TEST_F(ResourcesTest, PictureCacheKeepsRasterisedSvgsAndSurvivesDamage) {
    const std::string cache = root_ + "/cache";
    SpriteCache::SetDir(cache);
    Write("Sprites/box.svg", kSvg);
    const std::vector<uint8_t> first = Resources::LoadSprite("Sprites/box")->Pixels()->rgba;
    const uint64_t key = SpriteCache::Key(kSvg, 1.0f);
    ASSERT_TRUE(SpriteCache::Peek(key, 1.0f));
    EXPECT_EQ(SpriteCache::Peek(key, 1.0f)->width, 20);
    EXPECT_NE(SpriteCache::Key(kSvg, 2.0f), key);
    EXPECT_NE(SpriteCache::Key(std::string(kSvg) + " ", 1.0f), key);

    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(cache + "/1"))
        if (e.path().filename() != "used") files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);  // no temporary left beside it
    std::string whole;
    {
        std::ifstream in(files[0], std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string cutShort = whole.substr(0, whole.size() - 3);
    std::string badBlock = whole;
    for (size_t i = 28; i < badBlock.size(); ++i) badBlock[i] = '\xff';  // the header holds, the pixels do not unpack
    for (const std::string& damage : {std::string("short"), std::string("FMPX and then the wrong size entirely"), cutShort, badBlock}) {
        std::ofstream(files[0], std::ios::binary | std::ios::trunc) << damage;
        Resources::ClearCache();
        const Image* again = Resources::LoadSprite("Sprites/box")->Pixels();
        ASSERT_NE(again, nullptr) << damage;
        EXPECT_EQ(again->rgba, first) << damage;
        EXPECT_TRUE(SpriteCache::Peek(key, 1.0f)) << damage;  // written again
    }
    // A warm cache hands the same pixels back without the SVG being rasterised again.
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadSprite("Sprites/box")->Pixels()->rgba, first);
    SpriteCache::SetDir(CacheDir() + "/sprites");
}

// The cache keeps a set of pictures per window size and stays within its bound: a new set makes room by
// removing the sets used longest ago, and never a set this run uses, even when that one alone is too big.
TEST_F(ResourcesTest, PictureCacheDropsTheLeastRecentlyUsedSetsForANewOne) {
    namespace fs = std::filesystem;
    const std::string cache = root_ + "/cache-bound";
    SpriteCache::SetDir(cache);
    SpriteCache::ForgetUse();
    SpriteCache::SetLimit(10'000);
    const auto now = fs::file_time_type::clock::now();
    // Three earlier window sizes, 3,000 bytes each; "0.6" was used longest ago, "0.7" last.
    for (const auto& [set, hoursAgo] : std::vector<std::pair<std::string, int>>{{"0.5", 2}, {"0.6", 3}, {"0.7", 1}}) {
        fs::create_directories(cache + "/" + set);
        std::ofstream(cache + "/" + set + "/0000000000000001.pz", std::ios::binary) << std::string(3000, 'x');
        std::ofstream(cache + "/" + set + "/used").flush();
        fs::last_write_time(cache + "/" + set + "/used", now - std::chrono::hours(hoursAgo));
    }
    Image img;
    img.width = 4;
    img.height = 4;
    img.rgba.assign(4 * 4 * 4, 200);
    // 9,000 bytes, and a new set of about the largest one's size: one old set has to go, the oldest.
    ASSERT_TRUE(SpriteCache::Write(7, 0.75f, img));
    EXPECT_FALSE(fs::exists(cache + "/0.6"));
    EXPECT_TRUE(fs::exists(cache + "/0.5"));
    EXPECT_TRUE(fs::exists(cache + "/0.7"));
    ASSERT_NE(SpriteCache::Read(7, 0.75f), nullptr);
    // More pictures in a set that is already there make no room.
    ASSERT_TRUE(SpriteCache::Write(8, 0.75f, img));
    EXPECT_TRUE(fs::exists(cache + "/0.5"));

    // This run now uses "0.5" too: with a bound nothing fits, every other set goes and both in use stay.
    EXPECT_EQ(SpriteCache::Read(1, 0.5f), nullptr);  // not a picture, but the set is in use now
    SpriteCache::SetLimit(1);
    EXPECT_EQ(SpriteCache::Trim(0), 3000u);
    EXPECT_FALSE(fs::exists(cache + "/0.7"));
    EXPECT_TRUE(fs::exists(cache + "/0.5/0000000000000001.pz"));
    ASSERT_NE(SpriteCache::Read(8, 0.75f), nullptr);

    // A later run at another size: the sets of this one are fair game now, the one used longest ago first.
    SpriteCache::ForgetUse();
    SpriteCache::SetLimit(3100);
    fs::last_write_time(cache + "/0.5/used", now - std::chrono::hours(5));
    ASSERT_TRUE(SpriteCache::Write(9, 1.0f, img));
    EXPECT_FALSE(fs::exists(cache + "/0.5"));
    EXPECT_TRUE(fs::exists(cache + "/0.75"));  // two small pictures: with the new set's room they fit
    EXPECT_NE(SpriteCache::Read(9, 1.0f), nullptr);

    SpriteCache::SetLimit(20'000'000);
    SpriteCache::ForgetUse();
    SpriteCache::SetDir(CacheDir() + "/sprites");
}

// In the window a picture missing from the cache is made on the worker: nothing is drawn until the
// whole picture is there.
TEST_F(ResourcesTest, BackgroundRasterisingHandsOverWholePictures) {
    SpriteCache::SetDir(root_ + "/cache-bg");
    SpriteCache::SetBackground(true);
    Write("Sprites/box.svg", kSvg);
    SpritePtr s = Resources::LoadSprite("Sprites/box");
    const Image* px = s->Pixels();
    for (int i = 0; i < 2000 && !px; ++i) {
        SpriteCache::WaitIdle();
        px = s->Pixels();
    }
    SpriteCache::SetBackground(false);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->width, 20);
    EXPECT_EQ(px->rgba.size(), 20u * 10u * 4u);
    EXPECT_EQ(px->rgba[0], 255);
    EXPECT_TRUE(SpriteCache::Peek(SpriteCache::Key(kSvg, 1.0f), 1.0f));
    SpriteCache::SetDir(CacheDir() + "/sprites");
}

// Pictures no frame drew lately are let go and come back whole at their next draw, from the cache or,
// when the cache lost them, from the SVG again. A picture drawn since stays.
TEST_F(ResourcesTest, UndrawnPicturesAreLetGoAndComeBack) {
    SpriteCache::SetDir(root_ + "/cache-release");
    Write("Sprites/box.svg", kSvg);
    Write("Sprites/other.svg", kSvg);
    SpriteCache::NoteFrame(10);
    SpritePtr box = Resources::LoadSprite("Sprites/box");
    SpritePtr other = Resources::LoadSprite("Sprites/other");
    const std::vector<uint8_t> pixels = box->Pixels()->rgba;
    ASSERT_NE(other->Pixels(), nullptr);
    SpriteCache::NoteFrame(20);
    ASSERT_NE(other->Pixels(), nullptr);  // drawn again at frame 20
    EXPECT_EQ(Resources::ReleaseUndrawnPictures(15), 20u * 10u * 4u);  // the box only
    EXPECT_EQ(Resources::ReleaseUndrawnPictures(15), 0u);
    ASSERT_NE(box->Pixels(), nullptr);
    EXPECT_EQ(box->Pixels()->rgba, pixels);
    std::filesystem::remove_all(root_ + "/cache-release");
    SpriteCache::NoteFrame(30);
    EXPECT_GT(Resources::ReleaseUndrawnPictures(25), 0u);
    ASSERT_NE(box->Pixels(), nullptr);
    EXPECT_EQ(box->Pixels()->rgba, pixels);
    SpriteCache::NoteFrame(0);
    SpriteCache::SetDir(CacheDir() + "/sprites");
}

// At a window's scale an SVG has fewer pixels; its size in layout units stays the one it declares.
TEST_F(ResourcesTest, ScaledPicturesKeepTheirLayoutSize) {
    Write("Sprites/box.svg", kSvg);
    Resources::SetSvgScale(0.5f);
    SpritePtr box = Resources::LoadSprite("Sprites/box");
    ASSERT_NE(box->Pixels(), nullptr);
    EXPECT_EQ(box->Pixels()->width, 10);
    EXPECT_EQ(box->Width() / box->pixelsPerUnit, 20.0f);
}

TEST_F(ResourcesTest, TextAndAudioLookups) {
    Write("CSV/building.csv", "id,name\n1,fish\n");
    Write("CSV/notes.txt", "plain");
    Write("Audio/coin.wav", "RIFF");
    EXPECT_EQ(Resources::LoadText("CSV/building"), "id,name\n1,fish\n");
    EXPECT_EQ(Resources::LoadText("CSV/notes"), "plain");
    EXPECT_EQ(Resources::FindAudio("Audio/coin"), root_ + "/Audio/coin.wav");
    EXPECT_TRUE(Resources::Exists("CSV/building"));
    EXPECT_TRUE(Resources::Exists("Audio/coin"));
    EXPECT_FALSE(Resources::Exists("CSV/nothing"));
    EXPECT_TRUE(lines_.empty());  // probing with Exists does not log
}

TEST_F(ResourcesTest, MissingResourceLogsOncePerPath) {
    EXPECT_EQ(Resources::LoadSprite("Sprites/none"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Sprites/none"), nullptr);
    EXPECT_EQ(Resources::LoadText("CSV/none"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("CSV/none"), std::nullopt);
    EXPECT_EQ(Resources::FindAudio("Audio/none"), std::nullopt);
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_NE(lines_[0].find(root_ + "/Sprites/none"), std::string::npos);
    EXPECT_NE(lines_[1].find("CSV/none"), std::string::npos);
}

TEST_F(ResourcesTest, UndecodableSpriteIsNoneAndLogged) {
    Write("Sprites/broken.png", "not a png at all");
    EXPECT_EQ(Resources::LoadSprite("Sprites/broken"), nullptr);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("broken.png"), std::string::npos);
}

TEST_F(ResourcesTest, PathsEscapingTheRootAreRejected) {
    // A file right next to the root that a ".." path would reach.
    std::ofstream(root_ + "/../secret.csv") << "do not read";
    const char* bad[] = {"../secret", "CSV/../../secret", "/etc/passwd", "..", "CSV\\..\\..\\secret", ""};
    for (const char* p : bad) {
        lines_.clear();
        EXPECT_EQ(Resources::LoadText(p), std::nullopt) << p;
        EXPECT_EQ(Resources::LoadSprite(p), nullptr) << p;
        EXPECT_EQ(Resources::FindAudio(p), std::nullopt) << p;
        EXPECT_FALSE(Resources::Exists(p)) << p;
        ASSERT_EQ(lines_.size(), 1u) << p;
        EXPECT_NE(lines_[0].find("rejected"), std::string::npos);
    }
    Write("CSV/a..b.csv", "dots inside a name are fine");
    EXPECT_TRUE(Resources::LoadText("CSV/a..b").has_value());
}

TEST(Audio, SilentBackendRecordsCalls) {
    SetAudio(CreateSilentAudio());
    IAudio& a = Audio();
    a.PlayMusic("Audio/bgm", true);
    a.PlayEffect("Audio/coin");
    a.PlayEffect("Audio/merge");
    a.SetMusicVolume(0.25f);
    a.SetEffectsVolume(2.0f);
    a.PauseAll(true);
    const SilentAudioLog* log = GetSilentAudioLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->music, "Audio/bgm");
    EXPECT_TRUE(log->musicPlaying);
    EXPECT_TRUE(log->musicLoop);
    EXPECT_EQ(log->effects, (std::vector<std::string>{"Audio/coin", "Audio/merge"}));
    EXPECT_FLOAT_EQ(log->musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(log->effectsVolume, 1.0f);
    EXPECT_TRUE(log->paused);
    a.StopMusic();
    EXPECT_FALSE(GetSilentAudioLog()->musicPlaying);
}

TEST(Audio, SdlBackendOpensOrFallsBackWithoutCrashing) {
    // Tests run with the dummy audio driver; either way the backend must take calls for missing files.
    SetAudio(CreateSdlAudio());
    Audio().PlayEffect("Audio/does-not-exist");
    Audio().PlayMusic("Audio/does-not-exist", true);
    Audio().PauseAll(true);
    Audio().PauseAll(false);
    SetAudio(nullptr);
    EXPECT_NE(GetSilentAudioLog(), nullptr);  // null installs the silent backend
}
