// Auto merge and offline earnings on the real main scene.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/CountDownTimer.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/TimeUtils.h"
#include "game/economy/AutoMerge.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyStore.h"
#include "game/economy/OfflineEarning.h"
#include "game/goals/DailyCheckGuide.h"
#include "game/services/Settings.h"
#include "tests/scene/EconomySceneFixture.h"

namespace {

// These tests store a board, start the game on it and drive the buff through the dialog or the
// buff manager. Results are read from the tanks, so a test has to let frames run before it looks
// at the outcome of a merge.
class AutoMergeSceneTest : public scenetest::EconomySceneFixture {
protected:
    // The level is carried by the id, so Open(2) is house 10002. The house is stored unpacked,
    // which lets two equal ones merge without a chest opening first.
    static Building Open(int32_t level) { return Building(10000 + level, true, ChestType::normal); }
};

TEST_F(AutoMergeSceneTest, AFreeStartMergesTheFirstPairAtOnceAndTheNextFreeStartWaits) {
    StoreBoard({{1, Open(1)}, {2, Open(1)}});
    StartGame();
    // Taken before the buff starts, so the single experience point checked below can come from the
    // one merge of two level-1 houses.
    const int64_t exp = CityManager::Instance().GetExp();
    Tap("/Canvas/BuffBar/AutoMergeBtn");
    ASSERT_TRUE(AutoMerge::instance->IsDialogShowing());
    EXPECT_EQ(TextAt("/DialogCanvas/AutoMergeDialog/Panel/FreeBtn/Cooldown"), "Free");
    Tap("/DialogCanvas/AutoMergeDialog/Panel/FreeBtn");
    EXPECT_FALSE(AutoMerge::instance->IsDialogShowing());
    Seconds(0.5f);
    ASSERT_NE(HouseAt(1), nullptr);
    EXPECT_EQ(HouseAt(1)->buildingLevel(), 2);
    EXPECT_EQ(HouseAt(2), nullptr);
    EXPECT_EQ(CityManager::Instance().GetExp(), exp + 1);
    EXPECT_NEAR(Buffs().RemainSeconds(BuffManager::Buff::AutoMerge), 20, 1);

    // The next free start waits for its 200-second cooldown: the button is off and says how long.
    AutoMerge::instance->ShowDialog();
    Frames(1);
    EXPECT_FALSE(AutoMerge::instance->btn_autoMergeFree->interactable);
    // 200 seconds read as 3 minutes and 20 seconds.
    EXPECT_EQ(TextAt("/DialogCanvas/AutoMergeDialog/Panel/FreeBtn/Cooldown"), "03:20");
    // Calling the handler directly goes around the disabled button. The buff must still stand near
    // 20 seconds: another 20 added on top would leave the tolerance of 1.
    AutoMerge::instance->OnConfirmFreeBtnClicked();
    EXPECT_NEAR(Buffs().RemainSeconds(BuffManager::Buff::AutoMerge), 20, 1);
    // A clock set back does not stretch the cooldown past its length.
    eng::WallClock::Set(eng::WallClock::NowMs() - 3600'000);
    // With the clock an hour back, a plain difference to the stored moment would give about 3600 +
    // 200 = 3800 seconds. The half second above 200 leaves room for rounding.
    EXPECT_LE(AutoMerge::freeMergeCountDownTimer().seconds(), 200.5);
    // Puts the hour back and adds 201 seconds, one more than the cooldown lasts. The frame after
    // it lets the button pick up the change.
    eng::WallClock::Set(eng::WallClock::NowMs() + 3600'000 + 201'000);
    Frames(1);
    EXPECT_TRUE(AutoMerge::instance->btn_autoMergeFree->interactable);
}

// Tanks 0 and 2 form a free pair from the start, so zero merges during the hold shows that a held
// house stops the whole board and not just its own pair.
TEST_F(AutoMergeSceneTest, NothingMergesWhileAHouseIsHeldAndTheLowerTankKeepsTheResult) {
    StoreBoard({{0, Open(2)}, {1, Open(3)}, {2, Open(2)}, {3, Open(3)}});
    StartGame();
    Buffs().AddAutoMergeTime(60);
    // Hold the level-3 house in tank 3 without letting go.
    const eng::Vec2 a = Centre(SlotPath(3)), b = Centre(SlotPath(5));
    Push(eng::PlatformEvent::Type::PointerDown, a);
    // Four moves cover the way in quarters, the last one ending exactly on b. No pointer-up
    // follows, so the house stays in the hand.
    for (int i = 1; i <= 4; ++i) Push(eng::PlatformEvent::Type::PointerMove, a + (b - a) * (static_cast<float>(i) / 4));
    Seconds(1.0f);
    EXPECT_EQ(AutoMerge::instance->merges, 0);
    EXPECT_EQ(HouseAt(0)->buildingLevel(), 2);
    Push(eng::PlatformEvent::Type::PointerUp, b);
    Seconds(1.5f);
    // Released over an empty tank, the held house moves there. Then the pairs merge, each into its lower
    // tank: 0 + 2 gives a level 3 in tank 0, which then meets the level 3 in tank 1.
    EXPECT_EQ(AutoMerge::instance->merges, 2);
    ASSERT_NE(HouseAt(0), nullptr);
    EXPECT_EQ(HouseAt(0)->buildingLevel(), 4);
    EXPECT_EQ(HouseAt(1), nullptr);
    EXPECT_EQ(HouseAt(2), nullptr);
    // The moved level 3 has no partner left: the one from tank 1 went into the level 4 in tank 0.
    ASSERT_NE(HouseAt(5), nullptr);
    EXPECT_EQ(HouseAt(5)->buildingLevel(), 3);
}

TEST_F(AutoMergeSceneTest, TheVideoStartGivesThreeMinutes) {
    StartWithVideos();
    AutoMerge::instance->ShowDialog();
    Tap("/DialogCanvas/AutoMergeDialog/Panel/VideoBtn");
    WatchVideo(30);
    // A video start is worth 180 seconds against the 20 of a free one; the tolerance covers the
    // time spent closing the video.
    EXPECT_NEAR(Buffs().RemainSeconds(BuffManager::Buff::AutoMerge), 180, 2);
    EXPECT_FALSE(AutoMerge::instance->IsDialogShowing());
    // While the buff runs, the bar button cannot open the dialog again and shows the remaining
    // time instead.
    EXPECT_FALSE(Find("/Canvas/BuffBar/AutoMergeBtn")->GetComponent<eng::Button>()->interactable);
    EXPECT_TRUE(Showing("/Canvas/BuffBar/AutoMergeBtn/Timer"));
}

class OfflineSceneTest : public scenetest::EconomySceneFixture {
protected:
    // Moves the wall clock between the pause and the resume, so an hour away costs no real
    // waiting. The jump has to sit between the two events to count as absence, and a negative
    // value plays a clock that was set back. The two seconds at the end give the popup time to
    // appear.
    void PauseFor(int64_t wallSeconds) {
        Push(eng::PlatformEvent::Type::Pause, {});
        eng::WallClock::Set(eng::WallClock::NowMs() + wallSeconds * 1000);
        Push(eng::PlatformEvent::Type::Resume, {});
        Seconds(2);
    }
    // The key ends in the city's name, so this reads Shanghai's stop time. A missing entry comes
    // back as empty text.
    std::string StopTime() const { return store.live.GetString("LAST_STOP_TIMEShanghai").value_or(""); }
};

TEST_F(OfflineSceneTest, AnHourAwayPaysTwentyMinutesOnceAndMovesTheStopTime) {
    StartGame();
    struct Spy {
        std::vector<int32_t> seconds;
        void On(void*, EventArgs* a) { seconds.push_back(dynamic_cast<ReOpenGameArgs*>(a)->seconds); }
    } spy;
    EventManager::Instance().AddEventListener(EventDefine::ReOpenGame, &spy, &Spy::On);
    PauseFor(3600);
    OfflineEarning& o = *OfflineEarning::instance;
    ASSERT_TRUE(o.IsShowing());
    // Twenty minutes of the income the board had when the game came back (the chests of the hour away
    // land after that).
    const int64_t offer = o.coinsToAdd;
    EXPECT_GT(offer, 0);
    EXPECT_EQ(offer % 1200, 0);
    // The player is told why an hour pays a third of it.
    ASSERT_NE(o.capNoteText.Get(), nullptr);
    EXPECT_EQ(o.capNoteText->text(), "You earn for up to 20 minutes away.");
    EXPECT_EQ(spy.seconds, std::vector<int32_t>{3600});
    const int64_t coins = CurrencyManager::instance->coins;
    Tap("/DialogCanvas/OfflineEarning/Panel/CollectBtn");
    EXPECT_EQ(CurrencyManager::instance->coins - coins, offer);
    EXPECT_FALSE(o.IsShowing());
    // Collected once: another tap, or another back, pays nothing.
    o.Hide();
    o.HideWithoutAddCoin();
    EXPECT_EQ(CurrencyManager::instance->coins - coins, offer);
    EXPECT_EQ(StopTime(), TimeUtils::ToStoredText(eng::WallClock::NowMs()));
    EventManager::Instance().RemoveEventListener(EventDefine::ReOpenGame, &spy, &Spy::On);
}

// A returning player meets one thing at a time: nothing over the launch screen, the offline earnings
// first, the check-in reminder once they are collected, and that reminder only once in the start.
TEST_F(OfflineSceneTest, AReturningPlayerMeetsTheEarningsThenTheReminderOneAtATime) {
    Settings::Set(SettingsKey::PhoneH5, "https://pages.finmerry.example/phone");
    PersistenDataHelper::DeleteKey("DAILY_CHECK_DATE");
    EconomyStore::WriteDateTime("LAST_STOP_TIMEShanghai", eng::WallClock::NowMs() - 3600 * 1000LL);
    StartGame();  // runs until the launch screen has gone: the checks had their second under it
    EXPECT_FALSE(DailyCheckGuide::instance->IsShown());
    Seconds(1.5f);
    ASSERT_TRUE(OfflineEarning::instance->IsShowing());
    EXPECT_FALSE(DailyCheckGuide::instance->IsShown());
    Tap("/DialogCanvas/OfflineEarning/Panel/CollectBtn");
    EXPECT_FALSE(OfflineEarning::instance->IsShowing());
    EXPECT_TRUE(DailyCheckGuide::instance->IsShown());
    DailyCheckGuide::instance->OnClose();
    PauseFor(60);  // a short absence asks for the reminder again: it has been seen
    EXPECT_FALSE(DailyCheckGuide::instance->IsShown());
    Settings::ResetToDefaults();
}

TEST_F(OfflineSceneTest, ShortOrBackwardsAbsencesBringNoPopup) {
    StartGame();
    // 599 is one second short of ten minutes; -3600 is a clock set back by an hour.
    for (int64_t away : {599, -3600}) {
        SCOPED_TRACE(away);
        const int64_t coins = CurrencyManager::instance->coins;
        PauseFor(away);
        EXPECT_FALSE(OfflineEarning::instance->IsShowing());
        EXPECT_EQ(OfflineEarning::instance->coinsToAdd, 0);
        // The houses may earn during the two seconds after the resume, so the balance may rise but
        // must not fall.
        EXPECT_GE(CurrencyManager::instance->coins, coins);
    }
}

TEST_F(OfflineSceneTest, DoublingByVideoPaysTwiceAndAFailedVideoPaysOnce) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "video fails" : "video plays");
        // Both rounds need a fresh save. Without the wipe the second would start from the coins
        // and stop time of the first, and the first-run mark has to be written again after it.
        store.live.DeleteAll();
        store.disk.DeleteAll();
        StoreFirstRunSeen();
        Settings::Set(SettingsKey::TestAdFailShow, fail ? "true" : "false");
        StartWithVideos();
        PauseFor(1800);
        OfflineEarning& o = *OfflineEarning::instance;
        ASSERT_TRUE(o.IsShowing());
        const int64_t offer = o.coinsToAdd;
        const int64_t coins = CurrencyManager::instance->coins;
        Tap("/DialogCanvas/OfflineEarning/Panel/DoubleBtn");
        if (!fail) WatchVideo(30);
        else Seconds(0.5f);
        const int64_t gained = CurrencyManager::instance->coins - coins;
        // Houses keep producing meanwhile; the payout is the bulk of it.
        EXPECT_GE(gained, fail ? offer : 2 * offer);
        // The two bands do not overlap. For an offer of 1000, a played video must bring 2000 to
        // 2999 and a failed one 1000 to 1999, so neither result can pass for the other.
        EXPECT_LT(gained, fail ? 2 * offer : 3 * offer);
        EXPECT_FALSE(o.IsShowing());
        StopGame();
    }
}

}  // namespace
