// The sushi-defence game on the real main scene: the entry, a round played by a bot that places its
// chefs, the result, the bonus wheel, the ready dialog with the test ad, leaving and pausing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Affine.h"
#include "engine/ui/Text.h"
#include "game/core/CountDownTimer.h"
#include "game/core/EventArgs.h"
#include "game/core/EventDefine.h"
#include "game/data/BuildingSData.h"
#include "game/economy/CurrencyManager.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/services/ABTestHelper.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/TextConst.h"
#include "game/shell/RouterManager.h"
#include "game/sushi/EnterGuardSushiDialog.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardGameOverDialog.h"
#include "game/sushi/GuardSushi.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiScene.h"
#include "game/sushi/GuardSushiSpinWheelDialog.h"
#include "game/sushi/UnlockGuardAniDialog.h"
#include "tests/game/services/TestSupport.h"
#include "tests/scene/SceneFixture.h"

namespace {

// The entry button on the board. Tests tap it to enter and look at its visibility and scale to
// follow the unlocking.
constexpr const char* kButton = "/Canvas/GuardBtn";

// Adds the steps of a sushi round to the main-scene fixture. The usual order is Unlock, StartGame,
// EnterRound, PlaceChefsAndStart and PlayToTheEnd; each helper relies on the state the one before
// it left, and the ones with assertions check that state before returning.
class SushiSceneTest : public scenetest::SceneFixture {
protected:
    // Turns the feature on for each test. Tests about the switch override the same answer with 0
    // before StartGame, so the scene starts with the entry off.
    void SetUp() override {
        SceneFixture::SetUp();
        ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_GUARD_SUSHI_2", 1);
    }
    // Overrides and settings are global, so a test ad or switch left in place would reach the next
    // test.
    void TearDown() override {
        ABTestAutoHelper::Instance().Answers().ClearOverrides();
        Settings::ResetToDefaults();
        SceneFixture::TearDown();
    }
    // Writes the stored flag directly and so skips TriggerShowBtn with its animation. Call it
    // before StartGame to have the button there from the start.
    void Unlock() { PersistenDataHelper::SetBool(GuardSushiData::IsGuardSushiUnlocked, true); }
    // A missing node counts as not shown, so a false result does not tell a hidden dialog from one
    // that has not been built.
    bool Shown(const std::string& path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
    // Needs a running main scene: the instance is used without a null check.
    RouterManager& Router() { return *RouterManager::instance; }
    // Enters through the button and waits for the round to load.
    void EnterRound() {
        Tap(kButton);
        // The round is loaded after the tap, not during it; 1.5 seconds gives the load time to end
        // in the Placing phase.
        Seconds(1.5f);
        ASSERT_NE(GuardSushi::instance, nullptr);
        ASSERT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Placing);
    }
    // The bot: one chef high on the left, one in the middle on the right, one low on the left; then Start.
    void PlaceChefsAndStart() {
        // Spots 0, 4 and 2 use up the three chefs. The same choice is used in the other winning
        // rounds, so a change to the spots' layout or the chefs' reach shows up in several tests.
        for (int spot : {0, 4, 2}) Tap("/SushiCanvas/Spots/Spot" + std::to_string(spot));
        ASSERT_EQ(GuardSushi::instance->chefsPlaced(), 3);
        Tap("/SushiCanvas/Hud/StartBtn");
        ASSERT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Countdown);
    }
    // Stops at the Over phase or after 2,400 frames, 40 seconds at 60 a second, without failing by
    // itself, so the caller must check the result. The instance is read again on each pass because
    // the round may disappear meanwhile. The two extra frames let what follows the end appear.
    void PlayToTheEnd() {
        for (int i = 0; i < 40 * 60 && GuardSushi::instance && GuardSushi::instance->phase() != GuardSushi::Phase::Over; ++i)
            Frames(1);
        Frames(2);
    }
    double CoolDownLeft() const { return EnterGuardUnlockManager::CoolDownLeft(); }
    // Picks the recorded usage paths that begin with prefix, in call order and with repeats, so
    // the size can be used as a count. An empty prefix takes every record.
    std::vector<std::string> Records(const UsageRecorder& usage, const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : usage.calls)
            if (c.op == "record" && c.path.rfind(prefix, 0) == 0) out.push_back(c.path);
        return out;
    }
    // Compares whole paths; a mere prefix does not match.
    static bool Has(const std::vector<std::string>& list, const std::string& what) {
        return std::find(list.begin(), list.end(), what) != list.end();
    }
    // Draws the current state in software and writes it as a PNG, for example sushi_round.png. The
    // check is that the file could be written; the picture itself is not compared with anything.
    void Screenshot(const std::string& name) {
        engine->BuildDrawList();
        eng::Image image;
        eng::SoftwareRenderer().Render(engine->drawList(), image);
        std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
        EXPECT_TRUE(eng::WritePng(image, std::string(FINMERRY_TEST_OUTPUT) + "/sushi_" + name + ".png"));
    }
};

TEST_F(SushiSceneTest, AGoodRoundCatchesThirtyOpensTheWheelAndPaysItsPrize) {
    Unlock();
    StartGame();
    ASSERT_TRUE(Shown(kButton));
    UsageRecorder usage;
    EnterRound();
    EXPECT_FALSE(Shown("/DialogCanvas"));
    PlaceChefsAndStart();
    // The 3-2-1 takes about three seconds, so after 3.2 the round has just begun.
    Seconds(3.2f);
    EXPECT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Playing);
    Seconds(12);
    Screenshot("round");
    PlayToTheEnd();
    GSDataManager* data = GSDataManager::instance;
    ASSERT_NE(data, nullptr);
    // A win needs the three conditions together: enough sushi caught, fewer slips than the limit,
    // and the clock run down to zero. A clock above zero would mean the round ended early.
    EXPECT_GE(data->killCount(), GuardSushiData::KILL_COUNT_MILESTONE);
    EXPECT_LT(data->slipCount(), GuardSushi::kEscapeLimit);
    EXPECT_EQ(data->duration(), 0);
    ASSERT_TRUE(GuardGameOverDialog::instance && GuardGameOverDialog::instance->IsShown());
    EXPECT_TRUE(Shown("/DialogCanvas"));
    Seconds(1);
    Screenshot("result");
    // Read right before the tap and compared right after it, so that the rise comes from the
    // confirm button and not from tanks earning over many frames.
    const int64_t coins = CurrencyManager::instance->coins;
    Tap("/DialogCanvas/GuardGameOverDialog/Panel/ConfirmBtn");
    EXPECT_GT(CurrencyManager::instance->coins, coins);
    ASSERT_TRUE(GuardSushiSpinWheelDialog::instance && GuardSushiSpinWheelDialog::instance->IsShown());
    Seconds(0.5f);
    Screenshot("wheel");
    Tap("/DialogCanvas/GuardSushiSpinWheelDialog/Box/FreeBtn");
    // Gives the free spin time to stop; the prize dialog opens after that, and confirming it is
    // what ends the visit here.
    Seconds(5);
    ASSERT_TRUE(CommonRewardDialog::instance && CommonRewardDialog::instance->IsShown());
    Tap("/DialogCanvas/CommonRewardDialog/Panel/ConfirmBtn");
    Frames(3);
    EXPECT_FALSE(Router().isInGuardSushi);
    // Leaving after a finished round starts the full wait. The two-second tolerance covers the
    // frames between the start of the timer and this check.
    EXPECT_NEAR(CoolDownLeft(), EnterGuardUnlockManager::GuardSushiCoolDown, 2.0);
    Seconds(1);
    Screenshot("board_cooldown");
}

TEST_F(SushiSceneTest, NoResultOrWheelWithoutAFinishedRound) {
    Unlock();
    StartGame();
    ASSERT_NE(GuardGameOverDialog::Instance(), nullptr);
    // The arguments describe a win with 40 caught, yet Show must refuse them: the dialog goes by
    // the state of the round, not by what the caller claims. First there is no round, then one
    // still in Placing.
    GuardGameOverDialog::Instance()->Show(true, 40, 0);
    EXPECT_FALSE(GuardGameOverDialog::instance->IsShown());
    EnterRound();  // a round that is still being set up
    GuardGameOverDialog::Instance()->Show(true, 40, 0);
    GuardSushiSpinWheelDialog::Instance()->Show();
    EXPECT_FALSE(GuardGameOverDialog::instance->IsShown());
    EXPECT_FALSE(GuardSushiSpinWheelDialog::instance->IsShown());
}

// The entry sits clear of the quick-buy button; in the round a fourth mat tapped with every chef out
// says why nothing happens, and moving a chef puts the usual hint back.
TEST_F(SushiSceneTest, TheEntryLeavesTheQuickBuyFreeAndAFullKitchenSaysSo) {
    Unlock();
    StartGame();
    ASSERT_TRUE(Shown(kButton));
    const eng::Rect entry = Find(kButton)->ScreenRect(), buy = Find("/Canvas/BottomBar/QuikShop")->ScreenRect();
    const eng::Rect both = eng::Intersect(entry, buy);
    // An overlap needs both a positive width and a positive height, so buttons that merely touch
    // along an edge pass.
    EXPECT_TRUE(both.w <= 0 || both.h <= 0) << "the entry covers the quick-buy button";

    EnterRound();
    for (int spot : {0, 4, 2}) Tap("/SushiCanvas/Spots/Spot" + std::to_string(spot));
    eng::Text* hint = GuardSushi::instance->hintText.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "Tap Start when your chefs are ready");
    // A fourth mat with three chefs already out: the count must stay at 3 and the hint change to
    // explain why.
    Tap("/SushiCanvas/Spots/Spot1");
    EXPECT_EQ(GuardSushi::instance->chefsPlaced(), 3);
    EXPECT_EQ(hint->text(), "All 3 chefs are out: tap one to move it");
    Seconds(0.3f);
    Tap("/SushiCanvas/Spots/Spot0");  // a chef taken back
    EXPECT_EQ(hint->text(), "Tap a mat to place a chef");
}

TEST_F(SushiSceneTest, SwitchedOffTheEntryLeavesNoTrace) {
    // Set before StartGame, over the 1 from SetUp. The stored unlock flag is true here, which
    // shows that the switch outranks it: isUnlocked still answers false.
    ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_GUARD_SUSHI_2", 0);
    Unlock();
    StartGame();
    EXPECT_FALSE(Shown(kButton));
    ASSERT_NE(EnterGuardUnlockManager::Instance, nullptr);
    // Level 6 is accepted when the switch is on, as the unlocking test shows, so the refusals here
    // come from the switch.
    for (int32_t level : {6, 11, 13, 40}) EXPECT_FALSE(EnterGuardUnlockManager::Instance->CanTriggerShowBtn(level));
    EXPECT_FALSE(EnterGuardUnlockManager::Instance->isUnlocked());
    EXPECT_FALSE(GuardSushi::EnterGuardSushiGame());
    // Entering loads over several frames, so time passes before checking that no visit has begun.
    Seconds(2);
    EXPECT_FALSE(Router().isInGuardSushi);
}

TEST_F(SushiSceneTest, TheSwitchTurnedDuringTheRunShowsAndHidesTheEntry) {
    ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_GUARD_SUSHI_2", 0);
    Unlock();
    StartGame();
    EXPECT_FALSE(Shown(kButton));
    ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_GUARD_SUSHI_2", 1);
    // The switch is looked at again while the scene runs; half a second is enough for the button
    // to follow, in both directions and without a restart. The stored unlock stays set throughout.
    Seconds(0.5f);
    EXPECT_TRUE(Shown(kButton));
    ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_GUARD_SUSHI_2", 0);
    Seconds(0.5f);
    EXPECT_FALSE(Shown(kButton));
}

TEST_F(SushiSceneTest, UnlockingBringsTheButtonInWithItsAnimation) {
    // Unlock is left out on purpose of the case: the button starts hidden and a direct attempt to
    // enter is refused.
    StartGame();
    EXPECT_FALSE(Shown(kButton));
    EXPECT_FALSE(GuardSushi::EnterGuardSushiGame());  // not unlocked yet
    EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance;
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->CanTriggerShowBtn(6));
    UsageRecorder usage;
    // Takes effect in two stages. The stored flag, the usage record and the active button are
    // there at once, but the button has scale 0 and so cannot be seen until the animation brings
    // it to 1.
    m->TriggerShowBtn();
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(GuardSushiData::IsGuardSushiUnlocked), 1);
    EXPECT_TRUE(Has(Records(usage, "GuardShusi_"), "GuardShusi_activate"));
    EXPECT_TRUE(Shown(kButton));
    EXPECT_EQ(Find(kButton)->localScale.x, 0.0f);
    Seconds(0.5f);
    ASSERT_TRUE(UnlockGuardAniDialog::instance && UnlockGuardAniDialog::instance->IsShown());
    Seconds(1);
    Screenshot("unlock");
    // Three seconds after the trigger the dialog must be gone, not just hidden, and the button at
    // full size.
    Seconds(1.5f);
    EXPECT_EQ(UnlockGuardAniDialog::instance, nullptr);  // gone once the sushi has flown in
    EXPECT_EQ(Find(kButton)->localScale.x, 1.0f);
    EXPECT_FALSE(m->CanTriggerShowBtn(13));  // once is enough
    // A repeated call after unlocking must not bring the animation back.
    m->TriggerShowBtn();
    Seconds(1);
    EXPECT_EQ(UnlockGuardAniDialog::instance, nullptr);
}

TEST_F(SushiSceneTest, ANewLevelSixRevealsTheEntryAfterTheDiscoveryPopUp) {
    StartGame();
    // The test sets the discovery state by hand and then sends the event a merge would cause.
    // Building 10006 is the level-six house matching that 6.
    CityNow().discoverRebuild = 6;
    MergeDiscoverArgs args;
    args.building = KelpStaticDataManager::Instance().getDict<BuildingSData>()->Find(10006);
    ASSERT_NE(args.building, nullptr);
    // The event carries a pointer to a local object, so args must stay in scope while handlers may
    // still read it.
    EventManager::Instance().DispatchEvent(EventDefine::MergeDiscover, this, &args);
    Seconds(0.5f);
    ASSERT_TRUE(Shown("/DialogCanvas/DiscoverUI/Panel"));
    Tap("/DialogCanvas/DiscoverUI/Panel/ConfirmBtn");
    // The entry waits for the discovery pop-up to be confirmed, so the two do not cover each
    // other; the unlocking animation is looked for only after that tap.
    Seconds(0.6f);
    ASSERT_TRUE(UnlockGuardAniDialog::instance && UnlockGuardAniDialog::instance->IsShown());
    Seconds(2.5f);
    EXPECT_TRUE(Shown(kButton));
    EXPECT_EQ(Find(kButton)->localScale.x, 1.0f);
    EXPECT_TRUE(EnterGuardUnlockManager::Instance->isUnlocked());
}

TEST_F(SushiSceneTest, EveryWayInHandsTheBoardsLevelAndCityToTheRound) {
    Unlock();
    // Level 0 and an unknown city are planted so that the check cannot pass on old values:
    // entering must replace them with 17 and Shanghai from the board.
    PersistenDataHelper::SetInt(GuardSushiData::GLOBAL_SUSHI_LEVEL, 0);            // stale and bad
    PersistenDataHelper::SetString(GuardSushiData::GLOBAL_SUSHI_CITY, "Atlantis");
    StartGame();
    CityNow().discoverRebuild = 17;
    EnterRound();
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(GuardSushiData::GLOBAL_SUSHI_LEVEL), 17);
    EXPECT_EQ(PersistenDataHelper::Store().GetString(GuardSushiData::GLOBAL_SUSHI_CITY), "Shanghai");
    ASSERT_NE(GSDataManager::instance, nullptr);
    EXPECT_EQ(GSDataManager::instance->sushiLevel, 17);
    // The picture number is the city's base plus the fish: 10000 + 7 for Shanghai, 20000 + 12 for
    // Guangzhou. A fish without a table entry, such as 99, falls back to the first picture, 10001.
    EXPECT_EQ(GSDataManager::instance->GetSushiSpritePath(7), "Sprites/Buildings/10007");
    EXPECT_EQ(GSDataManager::instance->GetSushiSpritePath(99), "Sprites/Buildings/10001");  // no such fish
    GSDataManager::instance->sushiCity = "Guangzhou";
    EXPECT_EQ(GSDataManager::instance->GetSushiSpritePath(12), "Sprites/Buildings/20012");
}

TEST_F(SushiSceneTest, DuringTheCoolDownTheButtonOpensTheReadyDialogWhoseVideoStartsAGame) {
    // The test ad is available and its countdown lasts one second, so the video can be closed
    // within the test.
    Settings::Set(SettingsKey::TestAdAvailable, "true");
    Settings::Set(SettingsKey::TestAdCountdownSeconds, "1");
    Unlock();
    StartGame();
    // Starts a full wait without playing a round; the button shows it as minutes and seconds,
    // 05:00 for 300 seconds.
    EnterGuardUnlockManager::CoolDownTimer().reset(EnterGuardUnlockManager::GuardSushiCoolDown);
    Frames(1);
    EXPECT_EQ(Find(kButton)->Find("TickBg/CoolDown")->GetComponent<eng::Text>()->text(), "05:00");
    // Frames do not move this clock, so the test adds 61 seconds itself: 300 - 61 = 239, shown as
    // 03:59.
    eng::WallClock::Set(eng::WallClock::NowMs() + 61'000);  // the wall clock is the test's to move
    Frames(1);
    EXPECT_EQ(Find(kButton)->Find("TickBg/CoolDown")->GetComponent<eng::Text>()->text(), "03:59");
    EXPECT_FALSE(Find(kButton)->Find("TitleBg")->activeSelf());
    // Loading the ad takes some frames. The wait ends after at most 120 of them; if the ad were
    // still not ready, the checks after the video tap would fail.
    for (int i = 0; i < 120 && !VelaAdManager::Instance->Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1()); ++i)
        Frames(1);
    UsageRecorder usage;
    // During the wait the same button opens the ready dialog instead of a round.
    Tap(kButton);
    EXPECT_FALSE(Router().isInGuardSushi);
    ASSERT_TRUE(EnterGuardSushiDialog::instance && EnterGuardSushiDialog::instance->IsShown());
    Seconds(0.5f);
    Screenshot("ready");
    Tap("/DialogCanvas/EnterGuardSushiDialog/Panel/VideoBtn");
    EXPECT_TRUE(Has(Records(usage, "GuardShusi_"), "GuardShusi_gameready_ad"));
    EXPECT_FALSE(Router().isInGuardSushi);  // the video is still playing
    // Lets the one-second ad countdown run out before Close is tapped.
    Seconds(1.5f);
    Tap("/TestAdCanvas/TestAd/Close");
    Seconds(0.2f);
    // The reward is granted once, clears the wait and starts the visit. The router says so first;
    // the round object needs the further 1.5 seconds to load.
    EXPECT_EQ(EnterGuardSushiDialog::instance->rewardsGranted(), 1);
    EXPECT_TRUE(Router().isInGuardSushi);
    EXPECT_EQ(CoolDownLeft(), 0);
    Seconds(1.5f);
    EXPECT_NE(GuardSushi::instance, nullptr);
}

TEST_F(SushiSceneTest, AReadyDialogVideoThatCannotPlayKeepsTheCoolDown) {
    Settings::Set(SettingsKey::TestAdAvailable, "true");
    // The ad reports itself available but fails when shown, which exercises the failure path after
    // the tap and not the one for a missing ad.
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    Unlock();
    StartGame();
    EnterGuardUnlockManager::CoolDownTimer().reset(120);
    Tap(kButton);
    ASSERT_TRUE(EnterGuardSushiDialog::instance && EnterGuardSushiDialog::instance->IsShown());
    Tap("/DialogCanvas/EnterGuardSushiDialog/Panel/VideoBtn");
    Seconds(0.5f);
    EXPECT_TRUE(NoticeUI::Instance()->IsShowing());
    EXPECT_EQ(NoticeUI::Instance()->contentText->text(), TextConst::VIDEO_NOT_READY);
    EXPECT_FALSE(Router().isInGuardSushi);
    // The failed video must not use up the wait: of the 120 seconds set above, more than 100 must
    // remain.
    EXPECT_GT(CoolDownLeft(), 100);
    // Closing the dialog leaves the board as it was; a clock moved back never stretches the wait past 5 min.
    NoticeUI::Instance()->OnCloseClick();
    Tap("/DialogCanvas/EnterGuardSushiDialog/Panel/CloseBtn");
    EXPECT_FALSE(EnterGuardSushiDialog::instance->IsShown());
    // Going back an hour would leave about 120 + 3,600 = 3,720 seconds to wait; the result must be
    // held at the full cool-down of 300.
    eng::WallClock::Set(eng::WallClock::NowMs() - 3'600'000);
    EXPECT_EQ(CoolDownLeft(), EnterGuardUnlockManager::GuardSushiCoolDown);
}

TEST_F(SushiSceneTest, WithoutChefsEveryoneSlipsAwayAndTheLostRowPaysOnce) {
    Unlock();
    StartGame();
    EnterRound();
    // Start works with no chef placed, which makes a sure loss: nothing is caught, so the slips
    // reach their limit.
    Tap("/SushiCanvas/Hud/StartBtn");
    Tap("/SushiCanvas/Spots/Spot0");  // taps in the 3-2-1 are ignored
    EXPECT_EQ(GuardSushi::instance->chefsPlaced(), 0);
    UsageRecorder usage;
    PlayToTheEnd();
    GSDataManager* data = GSDataManager::instance;
    // The round ends on the very slip that reaches the limit, so the count equals it and does not
    // pass it; the result text gives the same number, 5.
    EXPECT_EQ(data->slipCount(), GuardSushi::kEscapeLimit);
    EXPECT_EQ(data->killCount(), 0);
    EXPECT_GT(data->duration(), 0);  // lost before the clock ran out
    GuardGameOverDialog* result = GuardGameOverDialog::instance;
    ASSERT_TRUE(result && result->IsShown());
    // A loss uses reward row 1, and confirming still pays coins, as checked below.
    EXPECT_EQ(result->rewardRow, 1);
    EXPECT_EQ(Find("/DialogCanvas/GuardGameOverDialog/Panel/Title")->GetComponent<eng::Text>()->text(), "Challenge failed");
    EXPECT_EQ(Find("/DialogCanvas/GuardGameOverDialog/Panel/Desc")->GetComponent<eng::Text>()->text(), "5 sushi got away");
    Tap("/SushiCanvas/Spots/Spot1");  // after the end: nothing
    EXPECT_EQ(GuardSushi::instance->chefsPlaced(), 0);
    // The counters are frozen.
    data->UpdateKillCount();
    // Late updates after the end must not alter the result that is about to be paid out.
    data->UpdateDuration(5);
    EXPECT_EQ(data->killCount(), 0);
    const int64_t coins = CurrencyManager::instance->coins;
    // Called directly, twice in the same frame, so the second call arrives before the dialog has
    // had a frame to close. One game_end record shows that the payout ran once.
    result->OnClickComfirm();
    result->OnClickComfirm();  // a double tap pays once
    EXPECT_EQ(Records(usage, "GuardShusi_game_end").size(), 1u);
    const auto& end = usage.calls.back();
    (void)end;
    Frames(2);
    EXPECT_GT(CurrencyManager::instance->coins, coins);
    EXPECT_FALSE(Router().isInGuardSushi);
    // With nothing caught there is no wheel, so confirming leads straight back to the board, and
    // the wait starts as after a win.
    EXPECT_FALSE(GuardSushiSpinWheelDialog::instance && GuardSushiSpinWheelDialog::instance->IsShown());
    EXPECT_NEAR(CoolDownLeft(), EnterGuardUnlockManager::GuardSushiCoolDown, 2.0);
}

TEST_F(SushiSceneTest, BackAsksFirstStayCarriesOnLeavePaysNothing) {
    Unlock();
    StartGame();
    EnterRound();
    PlaceChefsAndStart();
    Seconds(8);
    // Created after the round is under way, so the list holds what the prompt and the leaving
    // record.
    UsageRecorder usage;
    Tap("/SushiCanvas/Hud/BackBtn");
    ASSERT_TRUE(Shown("/SushiCanvas/LeavePrompt"));
    // The clock counts down in whole seconds. Three seconds with the prompt open must not change
    // it, while 2.1 seconds after Stay is long enough for at least one step down.
    const int32_t clock = GSDataManager::instance->duration();
    Seconds(3);
    EXPECT_EQ(GSDataManager::instance->duration(), clock);  // the round waits for the answer
    Tap("/SushiCanvas/LeavePrompt/Panel/StayBtn");
    EXPECT_FALSE(Shown("/SushiCanvas/LeavePrompt"));
    Seconds(2.1f);
    EXPECT_LT(GSDataManager::instance->duration(), clock);
    const int64_t coins = CurrencyManager::instance->coins;
    Tap("/SushiCanvas/Hud/BackBtn");
    Tap("/SushiCanvas/LeavePrompt/Panel/LeaveBtn");
    Frames(2);
    EXPECT_FALSE(Router().isInGuardSushi);
    // The empty prefix is needed because one of the expected names does not begin with
    // GuardShusi_. Leaving early must not record a game_end, since no result was reached.
    const std::vector<std::string> seen = Records(usage, "");
    for (const char* r : {"GuardShusi_getout_show", "sushi_defence_continue", "GuardShusi_getout_done"})
        EXPECT_TRUE(Has(seen, r)) << r;
    EXPECT_FALSE(Has(seen, "GuardShusi_game_end"));
    // The board goes on earning during these frames, so an exact comparison would fail; the margin
    // of 1,000 leaves room for that income.
    EXPECT_LE(CurrencyManager::instance->coins, coins + 1000);  // only the board's own income
    EXPECT_FALSE(GuardGameOverDialog::instance && GuardGameOverDialog::instance->IsShown());
}

TEST_F(SushiSceneTest, RestartFromThePromptStartsAFreshRound) {
    Unlock();
    StartGame();
    EnterRound();
    PlaceChefsAndStart();
    // About three of these seconds go to the countdown, which leaves about three of play for the
    // first catch. Without a catch, the zero after the restart would prove nothing.
    Seconds(6);
    ASSERT_GT(GSDataManager::instance->killCount(), 0);
    Tap("/SushiCanvas/Hud/BackBtn");
    Tap("/SushiCanvas/LeavePrompt/Panel/RestartBtn");
    // Restarting takes some frames, after which the instance is read afresh, as the round may be a
    // new object.
    Frames(4);
    ASSERT_NE(GuardSushi::instance, nullptr);
    EXPECT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Placing);
    EXPECT_EQ(GSDataManager::instance->killCount(), 0);
    // A restart stays inside the visit: the router does not go back to the board and no result
    // dialog opens.
    EXPECT_TRUE(Router().isInGuardSushi);
    EXPECT_FALSE(Shown("/DialogCanvas"));
}

TEST_F(SushiSceneTest, TheRoundStopsInTheBackgroundWhileTheBoardRunsOn) {
    Unlock();
    StartGame();
    EnterRound();
    PlaceChefsAndStart();
    Seconds(5);
    const int32_t clock = GSDataManager::instance->duration();
    const int32_t kills = GSDataManager::instance->killCount();
    // Clock, catches and coins are taken together before the pause, to show that the first two
    // stand still while the third grows.
    const int64_t coins = CurrencyManager::instance->coins;
    eng::PlatformEvent pause;
    pause.type = eng::PlatformEvent::Type::Pause;
    engine->PushEvent(pause);
    // The engine is still stepped after the pause event, so the standstill is the round's own
    // doing and not a lack of frames.
    Seconds(6);
    EXPECT_TRUE(GuardSushi::instance->paused());
    EXPECT_EQ(GSDataManager::instance->duration(), clock);
    EXPECT_EQ(GSDataManager::instance->killCount(), kills);
    EXPECT_GT(CurrencyManager::instance->coins, coins);  // the tanks kept earning
    eng::PlatformEvent resume;
    resume.type = eng::PlatformEvent::Type::Resume;
    engine->PushEvent(resume);
    // Just over two seconds, enough for the whole-second clock to move again after resuming.
    Seconds(2.1f);
    EXPECT_FALSE(GuardSushi::instance->paused());
    EXPECT_LT(GSDataManager::instance->duration(), clock);
}

// At the start of every sushi-level band, three chefs well placed win the round.
TEST_F(SushiSceneTest, EveryBandCanBeWon) {
    Unlock();
    StartGame();
    // One level from the start of each band, up to 998; SCOPED_TRACE adds the level to a failure
    // message so that the losing band can be told.
    for (int32_t level : {6, 10, 15, 20, 30, 50, 100, 998}) {
        SCOPED_TRACE(level);
        // Stored before the scene loads, since the round takes its level from there. The button is
        // bypassed, so nothing overwrites the value with the board's level.
        PersistenDataHelper::SetInt(GuardSushiData::GLOBAL_SUSHI_LEVEL, level);
        // Loads the scene directly, without the router, so no cool-down stands between one level
        // and the next.
        auto op = engine->LoadSceneAdditive(GuardSushiScene::kSceneName);
        Frames(2);
        ASSERT_TRUE(op->isDone);
        GuardSushi* round = GuardSushi::instance;
        ASSERT_NE(round, nullptr);
        // Calls the round's own handlers instead of tapping the screen; placing and starting
        // happen in the same frame.
        for (int spot : {0, 4, 2}) round->OnSpotTap(spot);
        round->OnStartTap();
        for (int i = 0; i < 40 * 60 && round->phase() != GuardSushi::Phase::Over; ++i) Frames(1);
        EXPECT_EQ(GSDataManager::instance->duration(), 0);
        EXPECT_GE(GSDataManager::instance->killCount(), GuardSushiData::KILL_COUNT_MILESTONE);
        EXPECT_LT(GSDataManager::instance->slipCount(), GuardSushi::kEscapeLimit);
        // The result is hidden, not confirmed, so there is no payout or wheel. The unloading then
        // gets two frames, so that the next pass finds its own round and not the old one.
        GuardGameOverDialog::instance->Hide();
        engine->UnloadScene(GuardSushiScene::kSceneName);
        Frames(2);
    }
}

TEST_F(SushiSceneTest, WithASecondWheelWaitingLeavingWaitsForItsClose) {
    Unlock();
    StartGame();
    EnterRound();
    PlaceChefsAndStart();
    PlayToTheEnd();
    ASSERT_GE(GSDataManager::instance->killCount(), GuardSushiData::KILL_COUNT_MILESTONE);
    Tap("/DialogCanvas/GuardGameOverDialog/Panel/ConfirmBtn");
    GuardSushiSpinWheelDialog* wheel = GuardSushiSpinWheelDialog::instance;
    ASSERT_TRUE(wheel && wheel->IsShown());
    // Set by hand before the spin, so that the wheel has a second round to offer once the first
    // prize is paid.
    wheel->showSpinWheel2 = true;
    Tap("/DialogCanvas/GuardSushiSpinWheelDialog/Box/FreeBtn");
    // Comes while the wheel is turning and must be ignored; after five seconds the spin is over
    // and one prize dialog is open.
    Tap("/DialogCanvas/GuardSushiSpinWheelDialog/Box/FreeBtn");  // one spin only
    Seconds(5);
    EXPECT_FALSE(wheel->spinning);
    ASSERT_TRUE(CommonRewardDialog::instance && CommonRewardDialog::instance->IsShown());
    Tap("/DialogCanvas/CommonRewardDialog/Panel/ConfirmBtn");
    Frames(3);
    // The prize is paid, the second wheel waits with its video and close buttons.
    EXPECT_TRUE(Router().isInGuardSushi);
    EXPECT_TRUE(wheel->IsShown());
    // The free spin is used up, so its button gives way to the video button. Confirming the prize
    // does not end the visit here, unlike with a single wheel; closing the wheel does.
    EXPECT_FALSE(Shown("/DialogCanvas/GuardSushiSpinWheelDialog/Box/FreeBtn"));
    EXPECT_TRUE(Shown("/DialogCanvas/GuardSushiSpinWheelDialog/Box/VideoBtn"));
    Tap("/DialogCanvas/GuardSushiSpinWheelDialog/Box/CloseBtn");
    Frames(2);
    EXPECT_FALSE(Router().isInGuardSushi);
}

}  // namespace
