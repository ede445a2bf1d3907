// The lucky-draw turntable on the real main scene: the free draw of three rolls, the stored
// next-free time and day count, and what each roll tells the rest of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/TimeUtils.h"
#include "game/rewards/RewardBuffs.h"
#include "game/rewards/TurntableManager.h"
#include "tests/scene/SceneFixture.h"

namespace {

// Drives the lucky-draw wheel through taps and simulated seconds and checks it from outside: the
// fixture listens for the turntable event and notes the sector of each roll, and the tests compare
// those notes with payouts, stored values and the button's behaviour. Stored state matters as much
// as the wheel, so some tests wipe or damage the store and start the game again before they look.
constexpr const char* kEntry = "/Canvas/TurntableEntry";
constexpr const char* kFree = "/DialogCanvas/Turntable/Panel/FreeBtn";

class TurntableTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        EventManager::Instance().AddEventListener(EventDefine::Turntable, this, &TurntableTest::OnTurntable);
    }
    void TearDown() override {
        // The listener is bound to this fixture, so it has to go before the fixture does.
        EventManager::Instance().RemoveEventListener(EventDefine::Turntable, this, &TurntableTest::OnTurntable);
        // Handlers installed by a test may hold references to its local variables, which are
        // already gone here.
        RewardBuffs::Reset();
        SceneFixture::TearDown();
    }
    void OnTurntable(void*, EventArgs*) {
        ++published;
        // Read during the event, because the next roll overwrites rewardIndex.
        sectors.push_back(TurntableManager::instance->rewardIndex);
    }
    TurntableManager& Turntable() const { return *TurntableManager::instance; }
    int64_t Now() const { return TimeUtils::GetTimeStamp(); }
    // The sectors of a free draw on a fresh game.
    std::vector<int32_t> FirstDraw() {
        StopGame();
        store.live.DeleteAll();
        store.disk.DeleteAll();
        StoreFirstRunSeen();
        StartGame();
        // Only the sectors start over; published keeps counting across draws.
        sectors.clear();
        Turntable().turnOneRound();
        // Three rolls of 7 s take 21 s, and the extra second lets the last one finish.
        Seconds(22);
        return sectors;
    }

    int published = 0;
    std::vector<int32_t> sectors;
};

TEST_F(TurntableTest, AFreeDrawRollsThreeTimesPaysEachAndCloses) {
    StartGame();
    int crazy = 0, doubles = 0;
    RewardBuffs::Handlers h;
    h.addFasterBoxTime = [&](int32_t s) { crazy += s; };
    h.addDoubleIncomeTime = [&](int32_t s) { doubles += s; };
    RewardBuffs::Install(h);

    Tap(kEntry);
    ASSERT_TRUE(Turntable().IsShown());
    EXPECT_TRUE(Find(kFree)->activeSelf());
    // Taken before the press, because the wait counts from the press and not from the end of the
    // draw.
    const int64_t opened = Now();
    Tap(kFree);
    EXPECT_FALSE(Turntable().canTurn);
    EXPECT_EQ(Turntable().NextFreeTime(), opened + TurntableManager::kFreeEveryMs);
    EXPECT_EQ(published, 1);
    Tap(kFree);  // a second press while the wheel turns
    EXPECT_EQ(published, 1);

    // Each roll: 5 s of turning, 2 s of its result.
    Seconds(6.9f);
    EXPECT_EQ(published, 2);
    Seconds(7);
    EXPECT_EQ(published, 3);
    Seconds(7.2f);
    EXPECT_EQ(published, 3);
    EXPECT_TRUE(Turntable().canTurn);
    EXPECT_FALSE(Turntable().IsShown());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("luckydraw_total"), 3);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("luckydraw_level"), 3);
    // The sectors are random, so the expected sums come from the ones that came up: 0, 3, 0 would
    // give 240 s of faster boxes and 3600 s of double income.
    int expectedCrazy = 0, expectedDouble = 0;
    for (int32_t s : sectors) {
        if (s == 0) expectedCrazy += 120;
        if (s == 3) expectedDouble += 3600;
    }
    EXPECT_EQ(crazy, expectedCrazy);
    EXPECT_EQ(doubles, expectedDouble);

    // The next free draw is 6 hours away: the button does nothing until then.
    Tap(kEntry);
    Tap(kFree);
    Seconds(1);
    EXPECT_EQ(published, 3);
    EXPECT_EQ(Find("/DialogCanvas/Turntable/Panel/FreeBtn/Countdown")->GetComponent<eng::Text>()->text(), "6h 0m");
}

TEST_F(TurntableTest, TheSameSeedRollsTheSameSectors) {
    const std::vector<int32_t> a = FirstDraw();
    // Without this check two empty lists would compare as equal and the test would pass with no
    // roll at all.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(FirstDraw(), a);
}

TEST_F(TurntableTest, StoredTimesAndCountsAreCheckedWhenRead) {
    StartGame();
    const std::string dayKey = TurntableManager::ThreeTurnKey(Now());
    struct Case {
        const char* name;
        std::function<void()> store;
        int64_t expectedFromNow;  // ms after now
    } times[] = {
        {"unreadable text", [] { PersistenDataHelper::SetString("TURNTABLE_NEXT_FREE_TIME", "soon"); }, 0},
        {"a number", [] { PersistenDataHelper::SetInt("TURNTABLE_NEXT_FREE_TIME", 5); }, 0},
        {"two days ahead",
         [this] { PersistenDataHelper::SetString("TURNTABLE_NEXT_FREE_TIME", TimeUtils::ToStoredText(Now() + 48 * 3600 * 1000LL)); },
         TurntableManager::kFreeEveryMs},
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.name);
        c.store();
        // The bad value must be on disk before the kill, or the restarted game would not read it.
        PersistenDataHelper::Save();
        KillAndRestart();
        const int64_t now = Now() / 1000 * 1000;
        // An unusable value makes the draw free now, and one 48 hours ahead is cut to a single
        // full wait.
        EXPECT_NEAR(static_cast<double>(Turntable().NextFreeTime()), static_cast<double>(now + c.expectedFromNow), 1000.0);
        // Reading also repairs the store: the key holds a readable time again.
        EXPECT_TRUE(TimeUtils::ParseStoredText(PersistenDataHelper::Store().GetString("TURNTABLE_NEXT_FREE_TIME").value_or("")).has_value());
    }
    PersistenDataHelper::SetString(dayKey, "x");
    // An unreadable count gives the full 7, while a negative one becomes 0 and is written back.
    EXPECT_EQ(Turntable().Today3TurnChance(), 7);
    PersistenDataHelper::SetInt(dayKey, -4);
    EXPECT_EQ(Turntable().Today3TurnChance(), 0);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(dayKey), 0);
    // A new day starts again at 7.
    EXPECT_NE(TurntableManager::ThreeTurnKey(Now() + 24 * 3600 * 1000LL), dayKey);
}

TEST_F(TurntableTest, HousesComeFromTheCityThePlayerIsIn) {
    StartGame();
    EXPECT_EQ(TurntableManager::HouseIdForLevel(5), 10005);
    EXPECT_EQ(TurntableManager::HouseIdForLevel(99), 10040);  // no level 99: the highest below it
    CityManager::Instance().ChangeCity("Guangzhou");
    Frames(2);
    // The same level 5 gives 10005 in the starting city and 20005 here, so the id depends on the
    // current city.
    EXPECT_EQ(TurntableManager::HouseIdForLevel(5), 20005);
}

}  // namespace
