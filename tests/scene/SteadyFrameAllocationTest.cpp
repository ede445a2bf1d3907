// A board left alone runs frame after frame without touching the heap once warm: the idle hint coming
// and going, the gifts floating by, and the usage events those record. Allocations are counted through
// the global operator new and, outside sanitizer builds, malloc, calloc and realloc (SQLite, SDL;
// tests/support/CountedAllocations.h).
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/resources/SpriteCache.h"
#include "game/goals/FeatureGuideManager.h"
#include "game/main/GameLifeCycle.h"
#include "game/services/Nexo.h"
#include "tests/support/CountedAllocations.h"

using fmtest::g_allocs;
using fmtest::g_counting;

namespace scenetest {
namespace {

class SteadyFrameAllocation : public SceneFixture {};

bool GuideShowing() { return FeatureGuideManager::instance && FeatureGuideManager::instance->showing(); }

TEST_F(SteadyFrameAllocation, IdleBoardAndItsUsageEventsDoNotAllocateOnceWarm) {
    // Pairs on a full board, so the idle hint points at a merge; nothing pays out, nothing rolls.
    std::vector<std::pair<int, Building>> houses;
    for (int i = 0; i < City::SLOT_COUNT; ++i) houses.push_back({i, Building(10001 + i % 12, true, ChestType::normal)});
    StoreBoard(houses, 20);
    StartGame();
    for (int i = 0; i < City::SLOT_COUNT; ++i)
        if (MergeHouse* h = HouseAt(i)) h->timeToProduceCoins = 1e9f;
    Seconds(180);  // hints and gifts have come and gone, the coin counter is at rest

    const Nexo::Usage& usage = NEXO::Instance().Usage();
    const eng::FontLibrary& fonts = eng::FontLibrary::Get();
    long long idleAllocs = 0, eventAllocs = 0;
    int idleFrames = 0, eventFrames = 0;
    for (int i = 0; i < 60 * 180; ++i) {
        const uint64_t records = usage.Recorded();
        const uint64_t pictures = eng::SpriteCache::PicturesMade();
        const size_t glyphs = fonts.GlyphCount();
        const bool guide = GuideShowing();
        g_allocs = 0;
        g_counting = true;
        engine->Step(kDt);
        g_counting = false;
        // The autosave and the activity record write; a one-off show makes pictures and glyphs or brings a
        // feature guide (the achievements one comes once a run) up or down.
        const GameLifeCycle* life = GameLifeCycle::instance;
        if (life && (life->timer == 0 || life->pastTime == 0)) continue;
        if (eng::SpriteCache::PicturesMade() != pictures || fonts.GlyphCount() != glyphs || GuideShowing() != guide)
            continue;
        if (usage.Recorded() != records) {
            ++eventFrames;
            eventAllocs += g_allocs;
        } else {
            ++idleFrames;
            idleAllocs += g_allocs;
        }
    }
    EXPECT_GT(idleFrames, 60 * 170);
    EXPECT_GE(eventFrames, 10);  // a hint every ten seconds, and the gifts
    EXPECT_EQ(idleAllocs, 0);
    EXPECT_EQ(eventAllocs, 0);
}

}  // namespace
}  // namespace scenetest
