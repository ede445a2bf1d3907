// A label whose text changes every frame (the rolling coin counter, the "+5" over a house) must not
// allocate once its glyphs are known. Allocations are counted three ways in this executable: the global
// operator new, SDL's allocator (SDL_ttf's surfaces) and, outside sanitizer builds, malloc itself (FreeType;
// tests/support/CountedAllocations.h).
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "CoreTestUtil.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextRaster.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "tests/support/CountedAllocations.h"

using fmtest::g_allocs;
using fmtest::g_counting;
namespace {
inline void Note() { fmtest::NoteAllocation(); }
}  // namespace

using namespace eng;
using coretest::MakeBox;
using coretest::MakeCanvas;

namespace {

SDL_malloc_func g_sdlMalloc;
SDL_calloc_func g_sdlCalloc;
SDL_realloc_func g_sdlRealloc;
SDL_free_func g_sdlFree;

void* CountedMalloc(size_t n) { return Note(), g_sdlMalloc(n); }
void* CountedCalloc(size_t n, size_t s) { return Note(), g_sdlCalloc(n, s); }
void* CountedRealloc(void* p, size_t n) { return Note(), g_sdlRealloc(p, n); }

// Counts the allocations made while it is alive.
class AllocationCount {
public:
    AllocationCount() {
        if (g_sdlMalloc == nullptr) {
            SDL_GetMemoryFunctions(&g_sdlMalloc, &g_sdlCalloc, &g_sdlRealloc, &g_sdlFree);
            SDL_SetMemoryFunctions(&CountedMalloc, &CountedCalloc, &CountedRealloc, g_sdlFree);
        }
        g_allocs = 0;
        g_counting = true;
    }
    ~AllocationCount() { g_counting = false; }
    long long Stop() {
        g_counting = false;
        return g_allocs.load();
    }
};

// The counter's texts: every digit next to every other one and next to the separator.
void CounterText(int i, char* buf, size_t size) {
    const unsigned v = 1'000'000u + unsigned(i) * 7'919u * 13u;
    std::snprintf(buf, size, "%u,%03u,%03u", v / 1'000'000u, v / 1000u % 1000u, v % 1000u);
}

}  // namespace

TEST(TextAllocation, ChangingNumberRedrawsIntoThePictureWithoutAllocating) {
    if (!FontLibrary::Get().AnyFont()) GTEST_SKIP() << "no fonts installed";
    TextStyle style;
    style.size = 36;
    style.align = TextAlign::Right;
    TextImage picture;
    char buf[32];
    for (int pass = 0; pass < 2; ++pass) {  // the first pass fills the glyph cache and the picture's buffer
        const size_t glyphs = FontLibrary::Get().GlyphCount();
        const uint32_t version = picture.image ? picture.image->version : 0;
        const uint64_t id = picture.image ? picture.image->id : 0;
        AllocationCount count;
        for (int i = 0; i < 100; ++i) {
            CounterText(i, buf, sizeof buf);
            RasterizeText(buf, style, 0, picture);
        }
        const long long allocs = count.Stop();
        ASSERT_NE(picture.image, nullptr);
        if (pass == 1) {
            EXPECT_EQ(allocs, 0);
            EXPECT_EQ(FontLibrary::Get().GlyphCount(), glyphs);
            EXPECT_EQ(picture.image->id, id);
            EXPECT_EQ(picture.image->version, version + 100);
        }
    }
    // The last picture is what a fresh rasterisation draws.
    TextImage fresh = RasterizeText(buf, style, 0);
    ASSERT_NE(fresh.image, nullptr);
    EXPECT_EQ(fresh.image->width, picture.image->width);
    EXPECT_EQ(fresh.image->height, picture.image->height);
    EXPECT_TRUE(fresh.image->rgba == picture.image->rgba);
    EXPECT_NE(fresh.image->id, picture.image->id);
}

TEST(TextAllocation, LabelInAFrameLoopDoesNotAllocateOnceWarm) {
    if (!FontLibrary::Get().AnyFont()) GTEST_SKIP() << "no fonts installed";
    EngineConfig cfg;
    cfg.screenSize = {1440, 2560};  // canvas scale 2
    Engine e(cfg);
    Node* canvas = MakeCanvas(e);
    auto* coins = MakeBox(canvas, "Coins", {100, 40, 400, 60})->AddComponent<Text>();
    coins->style.size = 30;
    coins->style.align = TextAlign::Center;
    auto* plus = MakeBox(canvas, "Plus", {300, 600, 120, 40})->AddComponent<Text>();
    plus->style.size = 24;
    plus->style.bold = true;
    char buf[32];
    std::string label;
    label.reserve(16);
    auto frame = [&](int i) {
        CounterText(i, buf, sizeof buf);
        coins->SetText(buf);
        label.assign(1, '+');
        label += char('1' + i % 9);
        plus->SetText(label);
        e.Step(1.0f / 60);
    };
    for (int i = 0; i < 100; ++i) frame(i);
    const int rasters = coins->rasterCount();
    const uint64_t id = coins->image().image->id;
    AllocationCount count;
    for (int i = 0; i < 100; ++i) frame(i);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(coins->rasterCount(), rasters + 100);
    EXPECT_EQ(coins->image().image->id, id);
    // The draw list points at the label's one picture.
    bool drawn = false;
    for (const DrawCmd& c : e.drawList().cmds) drawn = drawn || c.image == coins->image().image.get();
    EXPECT_TRUE(drawn);
}

namespace {
// Hides its partner whenever it is shown, as a tab or a hint finger does: refreshes inside a refresh.
class HidesPartner : public Component {
public:
    Node* partner = nullptr;
    int enables = 0;
    void OnEnable() override {
        ++enables;
        if (partner) partner->SetActive(false);
    }
};
}  // namespace

TEST(TextAllocation, ShowingAndHidingNodesDoesNotAllocateOnceWarm) {
    EngineConfig cfg;
    Engine e(cfg);
    Node* canvas = MakeCanvas(e);
    Node* panel = MakeBox(canvas, "Panel", {0, 0, 200, 200});
    for (int i = 0; i < 8; ++i) MakeBox(panel, "Row", {0, float(i) * 20, 200, 20})->AddComponent<Text>();
    Node* other = MakeBox(canvas, "Other", {0, 300, 200, 200});
    MakeBox(other, "Row", {0, 0, 200, 20})->AddComponent<Text>();
    auto* hides = panel->AddComponent<HidesPartner>();
    hides->partner = other;
    e.Step(1.0f / 60);
    auto toggle = [&] {
        panel->SetActive(false);
        other->SetActive(true);
        panel->SetActive(true);  // hides the other one from inside its own refresh
    };
    for (int i = 0; i < 3; ++i) toggle();
    const int enables = hides->enables;
    AllocationCount count;
    for (int i = 0; i < 50; ++i) toggle();
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(hides->enables, enables + 50);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(panel->activeInHierarchy());
}
