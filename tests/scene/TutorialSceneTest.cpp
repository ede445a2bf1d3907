// The first-run tutorial on the real main scene: the steps, what they lift and put back, what they do
// when a target is missing or a screen opens over them, the pause, the end, and restarts after a kill.
#include <string>
#include <vector>

#include "game/core/EventDefine.h"
#include "game/core/TimeUtils.h"
#include "game/data/StaticDataManager.h"
#include "game/economy/AFKTips.h"
#include "game/economy/AutoMerge.h"
#include "game/economy/BuffManager.h"
#include "game/economy/OfflineEarning.h"
#include "game/goals/DailyCheckGuide.h"
#include "game/goals/DiscoverUI.h"
#include "game/goals/FeatureGuideManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/goals/TutorialPrefs.h"
#include "game/services/Settings.h"
#include "game/shell/web/WebViewController.h"
#include "game/shell/LanguageSelect.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/RouterManager.h"
#include "game/sushi/GuardSushiScene.h"
#include "tests/scene/SceneFixture.h"

namespace scenetest {
namespace {

class TutorialSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        TutorialPrefs::ResetLogsForTests();
        // A new player: the tutorial and the feature guides still to come.
        PersistenDataHelper::DeleteKey("TutorialNewIndex");
        for (int i = 0; i < 5; ++i) PersistenDataHelper::DeleteKey("Feature_Guide_" + std::to_string(i));
    }

    TutorialNewManager* M() const { return TutorialNewManager::instance; }
    const TutorialData& Step() const { return M()->tutorialDatas.at(static_cast<size_t>(M()->index)); }
    bool MaskShown() const { return Find("/TutorialCanvas/Mask")->activeSelf(); }
    int32_t StoredIndex() const { return PersistenDataHelper::Store().GetInt("TutorialNewIndex").value_or(-99); }

    // Does what the current step asks: a tap on the bubble or the target, or the merge.
    void Play() {
        if (M()->steppedAside()) {
            // A screen the step opened is still up after its step gave way: the player closes it.
            for (auto& c : Find("/DialogCanvas")->children()) c->SetActive(false);
            Seconds(0.5f);
        }
        const TutorialData& s = Step();
        if (s.type == TutorialData::Tips) Tap("/TutorialCanvas/Bubble");
        else if (s.type == TutorialData::Drag) Drag(SlotPath(1), SlotPath(2));
        else if (!M()->lifted().empty()) Tap(M()->lifted().entries().front().homePath);
        Seconds(0.6f);
    }
    // Plays until the step with the given index shows (steps without a target give way on their own).
    void PlayUntil(int32_t step) {
        for (int guard = 0; guard < 40 && M()->isInTutorial && M()->index < step; ++guard) {
            Seconds(1.2f);
            if (M()->index >= step || !M()->isInTutorial) break;
            Play();
        }
        Seconds(1.2f);
    }
};

TEST_F(TutorialSceneTest, FreshInstallShowsTheWelcomeTipAfterTheLaunchScreenWithTheBoardHeldBack) {
    StartGame();
    Seconds(0.5f);
    ASSERT_NE(M(), nullptr);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("ShouldMergeTutorial"), 1);
    EXPECT_EQ(M()->index, 0);
    EXPECT_TRUE(MaskShown());
    EXPECT_TRUE(Find("/TutorialCanvas/Bubble")->activeSelf());
    EXPECT_EQ(Find("/Canvas/BottomBar/ChestButton/Chest/CountDown/Timer")->GetComponent<eng::Text>()->text(), "1");
    // A tap on the board lands on the mask: the chest in a tank does not react.
    const int32_t before = CityNow().openNormal;
    Tap(SlotPath(1));
    Seconds(2);
    EXPECT_EQ(M()->index, 0);
    EXPECT_EQ(CityNow().openNormal, before);
}

// The bubble's own line is in the player's language like its tip, and follows a change of language.
TEST_F(TutorialSceneTest, TheBubbleSpeaksThePlayersLanguage) {
    ASSERT_TRUE(LanguageSelect::SetForcedLanguage("de"));
    StartGame();
    Seconds(0.5f);
    auto more = [&] { return Find("/TutorialCanvas/Bubble/TapToContinue")->GetComponent<eng::Text>()->text(); };
    ASSERT_TRUE(Find("/TutorialCanvas/Bubble")->activeSelf());
    EXPECT_EQ(more(), "Tippen zum Fortfahren");
    ASSERT_TRUE(LanguageSelect::Choose("fr"));
    Seconds(0.1f);
    EXPECT_EQ(more(), "Touche pour continuer");
    LanguageSelect::SetForcedLanguage("");
}

TEST_F(TutorialSceneTest, StepsRunToTheMergeAndTheChestThenPauseAtTheDiscoveryTip) {
    StartGame();
    PlayUntil(2);
    ASSERT_EQ(M()->index, 2);
    // The two tanks are lifted above the mask and the merge moves the tutorial on.
    EXPECT_EQ(Slot(1)->node()->parent()->name, "Overlay");
    EXPECT_EQ(Slot(2)->node()->parent()->name, "Overlay");
    Drag(SlotPath(1), SlotPath(2));
    ASSERT_NE(HouseAt(2), nullptr);
    EXPECT_EQ(HouseAt(2)->buildingLevel(), 2);
    EXPECT_EQ(M()->index, 3);
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_EQ(Slot(2)->node()->parent()->name, "Board");
    Play();  // the chest-timer tip
    Seconds(0.5f);
    ASSERT_EQ(M()->index, 4);
    const int32_t opened = CityNow().openNormal;
    Play();  // the chest button spawns a chest at once
    Seconds(1);
    EXPECT_GT(CityNow().openNormal, opened);
    EXPECT_EQ(StoredIndex() >= 4, true);
    // The shop button, then the level-1 entry's buy button in the shop, which buys and closes the shop.
    PlayUntil(5);
    ASSERT_EQ(M()->index, 5);
    ASSERT_EQ(M()->lifted().entries().size(), 1u);
    EXPECT_EQ(M()->lifted().entries().front().homePath, "/Canvas/BottomBar/ShopBtn");
    Play();
    Seconds(0.6f);
    ASSERT_EQ(M()->index, 6);
    ASSERT_EQ(M()->lifted().entries().size(), 1u);
    EXPECT_EQ(M()->lifted().entries().front().homePath, "/DialogCanvas/MonoShop/Panel/List/Content/MonoShopItem/BuyBtn");
    // Lifted where it is drawn once the shop has grown in: the frame sits on the full-size button.
    const eng::Rect buy = M()->currentTarget()->WorldRect();
    EXPECT_EQ(buy.w, 180);
    EXPECT_EQ(buy.h, 80);
    const int32_t bought = CityNow().buyCount;
    Play();
    EXPECT_EQ(CityNow().buyCount, bought + 1);
    EXPECT_FALSE(Find("/DialogCanvas/MonoShop")->activeSelf());
    EXPECT_EQ(M()->index, 7);
    EXPECT_EQ(StoredIndex(), 6);
    EXPECT_EQ(Find("/Canvas/BottomBar/ShopBtn")->parent()->name, "BottomBar");
    PlayUntil(7);
    ASSERT_EQ(M()->index, 7);
    Play();
    EXPECT_FALSE(M()->isInTutorial);
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(M()->lifted().empty());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("ShouldMergeTutorial"), 0);
    EXPECT_EQ(StoredIndex(), 7);
    // The board runs again: the chest timer counts.
    EXPECT_EQ(Find("/Canvas/BottomBar/ChestButton/Chest")->parent()->name, "ChestButton");
    const std::string t0 = Find("/Canvas/BottomBar/ChestButton/Chest/CountDown/Timer")->GetComponent<eng::Text>()->text();
    Seconds(3);
    EXPECT_NE(Find("/Canvas/BottomBar/ChestButton/Chest/CountDown/Timer")->GetComponent<eng::Text>()->text(), t0);
    // The next discovery brings the second part; its steps run to the end, which is stored for good.
    M()->Next();
    EXPECT_TRUE(M()->isInTutorial);
    EXPECT_GE(M()->index, 8);
    PlayUntil(10);
    ASSERT_EQ(M()->index, 10);
    // Nothing to claim yet: the achievements screen is still open and the closing tip shows over it.
    EXPECT_TRUE(Find("/DialogCanvas/AchievementUI")->activeSelf());
    EXPECT_FALSE(M()->steppedAside());
    EXPECT_TRUE(Find("/TutorialCanvas/Bubble")->activeSelf());
    EXPECT_EQ(M()->bubbleTipsText.Get()->text(),
              StaticDataManager::TranslateTitle(
                  "Achievements fill up as you merge fish. Come back here to claim their rewards!"))
        << "the empty screen is not explained";
    Play();
    EXPECT_TRUE(M()->finished());
    EXPECT_FALSE(M()->isInTutorial);
    EXPECT_EQ(StoredIndex(), 10);
    M()->Next();
    EXPECT_EQ(StoredIndex(), 10);
    EXPECT_FALSE(MaskShown());
}

// The claim step over the achievements screen: with nothing to claim the closing tip follows at once (no
// second of dark screen while the step looks for a claim that cannot come); with a reward to claim the
// step points at its button and the claim ends the tutorial's second part.
TEST_F(TutorialSceneTest, TheClaimStepPointsAtARewardOrGivesWayAtOnce) {
    struct Case {
        const char* name;
        int32_t level;  // level 5 completes the first level achievement
        const char* closingTip;
    };
    const Case cases[] = {
        {"nothing to claim", 1, "Achievements fill up as you merge fish. Come back here to claim their rewards!"},
        {"a reward to claim", 5, "Well done! Keep merging to raise bigger fish."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.live.DeleteAll();
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);
        StoreBoard({{0, Building(10001, true, ChestType::normal)}}, c.level);
        PersistenDataHelper::SetInt("ShouldMergeTutorial", 0);
        PersistenDataHelper::SetInt("TutorialNewIndex", TutorialSteps::kPauseIndex);
        StartGame();
        Seconds(0.5f);
        M()->Next();  // the discovery that ends the pause
        Seconds(0.6f);
        ASSERT_EQ(M()->index, TutorialSteps::kPauseIndex + 1);
        ASSERT_FALSE(M()->lifted().empty());
        Tap(M()->lifted().entries().front().homePath);  // the achievements button
        if (c.level > 1) {
            Seconds(1.2f);
            ASSERT_EQ(M()->index, TutorialSteps::kClaimIndex);
            ASSERT_NE(M()->currentTarget(), nullptr);
            EXPECT_EQ(M()->currentTarget()->name, "ClaimBtn");
            Tap(M()->lifted().entries().front().homePath);
        }
        Frames(3);
        EXPECT_EQ(M()->index, TutorialSteps::kLastIndex);
        EXPECT_TRUE(Find("/TutorialCanvas/Bubble")->activeSelf());
        EXPECT_EQ(M()->bubbleTipsText.Get()->text(), StaticDataManager::TranslateTitle(c.closingTip));
        StopGame();
    }
}

// Kill the game while step k shows, start again: the game is usable and the tutorial shows the step
// after the last saved one (or gives way past it), and from the pause on it waits for a discovery.
TEST_F(TutorialSceneTest, KillAtEachStepAndRestart) {
    const std::vector<TutorialData> steps = TutorialSteps::Default();
    for (int32_t k = 0; k <= 10; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        store.live.DeleteAll();
        store.disk.DeleteAll();
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);  // a fresh install
        PersistenDataHelper::Save();
        StartGame();
        PlayUntil(std::min(k, 7));
        if (k >= 8) {
            Play();  // the pause
            M()->Next();
            PlayUntil(k);
        }
        int32_t saved = -1;
        for (int32_t i = 0; i < M()->index; ++i)
            if (steps[static_cast<size_t>(i)].shouldSave) saved = i;
        KillAndRestart();
        Seconds(1.5f);
        ASSERT_NE(M(), nullptr);
        if (saved >= 7) {
            EXPECT_FALSE(M()->isInTutorial);
            EXPECT_FALSE(MaskShown());
            EXPECT_EQ(Find("/Canvas/BottomBar/ChestButton/Chest")->parent()->name, "ChestButton");
            M()->Next();
            Seconds(1.5f);
            EXPECT_GE(M()->index, 8);
        } else {
            EXPECT_TRUE(M()->isInTutorial);
            EXPECT_GE(M()->index, saved + 1);
            EXPECT_LE(M()->index, 7);
            EXPECT_TRUE(MaskShown());
            // What the step shows can be used: its bubble, or its lifted target.
            if (Step().type == TutorialData::Tips) EXPECT_TRUE(Find("/TutorialCanvas/Bubble")->activeSelf());
            else EXPECT_FALSE(M()->lifted().empty());
            const int32_t at = M()->index;
            Play();
            Seconds(1.5f);
            EXPECT_TRUE(M()->index > at || !M()->isInTutorial);  // the tip at 7 pauses
        }
        StopGame();
    }
}

// Everything a step lifted goes home exactly, however the step ends.
TEST_F(TutorialSceneTest, LiftedTanksGoHomeWhenTheStepIsCutOff) {
    for (const char* cut : {"an outside Next", "a city change", "the manager destroyed"}) {
        SCOPED_TRACE(cut);
        const std::string how = cut;
        store.live.DeleteAll();
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);
        StartGame();
        eng::Node* board = Find("/Canvas/Board");
        eng::Node* s1 = Slot(1)->node();
        const int index = s1->GetSiblingIndex();
        const eng::Vec2 pos = s1->anchoredPosition, size = s1->sizeDelta, scale = s1->localScale;
        const eng::Rect onScreen = s1->WorldRect();
        PlayUntil(2);
        ASSERT_EQ(s1->parent()->name, "Overlay");
        EXPECT_NEAR(s1->WorldRect().x, onScreen.x, 0.01f);
        if (how == "an outside Next") M()->Next();
        else if (how == "a city change") EventManager::Instance().DispatchEvent(EventDefine::CityChange);
        else engine->Destroy(M());
        EXPECT_EQ(s1->parent(), board);
        EXPECT_EQ(s1->GetSiblingIndex(), index);
        EXPECT_EQ(s1->anchoredPosition.x, pos.x);
        EXPECT_EQ(s1->anchoredPosition.y, pos.y);
        EXPECT_EQ(s1->sizeDelta.x, size.x);
        EXPECT_EQ(s1->localScale.x, scale.x);
        EXPECT_EQ(Find(SlotPath(1)), s1);  // the stand-in is gone
        EXPECT_EQ(Find("/Canvas/DragLayer")->parent(), Find("/Canvas"));
        StopGame();
    }
}

TEST_F(TutorialSceneTest, AScreenOpenedDuringAStepStaysUsableAndTheStepComesBack) {
    StartGame();
    PlayUntil(2);
    ASSERT_EQ(M()->index, 2);
    ASSERT_NE(NoticeUI::instance, nullptr);
    NoticeUI::instance->OpenShortNotice("Hello", "Notice");
    Frames(2);
    EXPECT_TRUE(M()->steppedAside());
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(M()->lifted().empty());
    NoticeUI::instance->OnCloseClick();
    Seconds(1);
    EXPECT_EQ(M()->index, 2);
    EXPECT_TRUE(MaskShown());
    EXPECT_EQ(Slot(1)->node()->parent()->name, "Overlay");
    Drag(SlotPath(1), SlotPath(2));
    EXPECT_EQ(M()->index, 3);
}

TEST_F(TutorialSceneTest, TheMiniGameSendsTheStepAwayUntilItEnds) {
    StartGame();
    PlayUntil(2);
    ASSERT_EQ(M()->index, 2);
    eng::Node* s1 = Slot(1)->node();
    ASSERT_NE(RouterManager::instance, nullptr);
    RouterManager::instance->enterGuardSushi();
    Seconds(2);
    ASSERT_TRUE(engine->IsSceneLoaded(GuardSushiScene::kSceneName));
    EXPECT_TRUE(M()->steppedAside());
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(s1->parent(), Find("/Canvas/Board"));
    RouterManager::instance->exitGuardSushi();
    Seconds(1);
    EXPECT_FALSE(M()->steppedAside());
    EXPECT_TRUE(MaskShown());
    EXPECT_EQ(s1->parent()->name, "Overlay");
    Drag(SlotPath(1), SlotPath(2));
    EXPECT_EQ(M()->index, 3);
}

TEST_F(TutorialSceneTest, StepsWithoutAUsableTargetGiveWay) {
    // The merge step after the fish already merged, and the chest step on a full board.
    auto open = [](int32_t id) { return Building(id, true, ChestType::normal); };
    StoreBoard({{0, open(10002)}, {1, open(10003)}, {2, open(10004)}, {3, open(10005)}, {4, open(10001)}, {5, open(10006)}});
    PersistenDataHelper::SetInt("ShouldMergeTutorial", 1);
    PersistenDataHelper::SetInt("TutorialNewIndex", -1);
    StartGame();
    PlayUntil(7);
    EXPECT_EQ(M()->index, 7);
    EXPECT_TRUE(M()->isInTutorial);
    EXPECT_EQ(StoredIndex(), 6);
    EXPECT_TRUE(Find("/TutorialCanvas/Bubble")->activeSelf());
}

TEST_F(TutorialSceneTest, AutoMergeTheOfflinePopUpAndTheIdleFingerHoldBackWhileTheTutorialRuns) {
    StartGame();
    PlayUntil(2);
    ASSERT_EQ(M()->index, 2);
    // Auto merge running: the two guide fish stay for the player's own merge.
    BuffManager::Instance->AddAutoMergeTime(60);
    Seconds(2);
    EXPECT_EQ(AutoMerge::instance->merges, 0);
    ASSERT_NE(HouseAt(1), nullptr);
    ASSERT_NE(HouseAt(2), nullptr);
    EXPECT_EQ(M()->index, 2);
    // Half an hour away: no earnings pop-up over the step.
    Push(eng::PlatformEvent::Type::Pause, {});
    eng::WallClock::Set(eng::WallClock::NowMs() + 1800'000);
    Push(eng::PlatformEvent::Type::Resume, {});
    Seconds(2);
    EXPECT_FALSE(OfflineEarning::instance->IsShowing());
    // Idle for a while: the step's own finger is the only one.
    Seconds(8);
    EXPECT_FALSE(Find("/Canvas/IdleHint/TapFinger")->activeSelf());
    EXPECT_FALSE(Find("/Canvas/IdleHint/MergeFinger")->activeSelf());
    Drag(SlotPath(1), SlotPath(2));
    EXPECT_EQ(M()->index, 3);
}

TEST_F(TutorialSceneTest, BadStoredValuesReadSafely) {
    struct Case {
        const char* name;
        void (*store)();
        bool running;
        int32_t index;
    };
    const Case cases[] = {
        {"index not a number", [] { PersistenDataHelper::SetString("TutorialNewIndex", "three"); }, true, 0},
        {"index below -1", [] { PersistenDataHelper::SetInt("TutorialNewIndex", -40); }, true, 0},
        {"index above 10", [] { PersistenDataHelper::SetInt("TutorialNewIndex", 99); }, false, 10},
        {"flag other than 1", [] { PersistenDataHelper::SetInt("ShouldMergeTutorial", 2); }, false, -1},
        {"flag not a number", [] { PersistenDataHelper::SetString("ShouldMergeTutorial", "yes"); }, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.live.DeleteAll();
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);
        // A stored city: not a fresh install, so the stored flag decides.
        StoreBoard({{1, Building(10001, false, ChestType::normal)}, {2, Building(10001, false, ChestType::normal)}});
        PersistenDataHelper::SetInt("ShouldMergeTutorial", 1);
        c.store();
        StartGame();
        Seconds(0.5f);
        EXPECT_EQ(M()->isInTutorial, c.running);
        EXPECT_EQ(M()->index, c.index);
        StopGame();
    }
    EXPECT_TRUE(PersistenDataHelper::HasKey("ShouldMergeTutorial_UNREADABLE"));
}


// ------------------------------------------------------------------------------------ feature guides

class FeatureGuideSceneTest : public TutorialSceneTest {
protected:
    void SetUp() override {
        TutorialSceneTest::SetUp();
        PersistenDataHelper::SetInt("TutorialNewIndex", 10);  // the tutorial is over
    }
    FeatureGuideManager* G() const { return FeatureGuideManager::instance; }
};

TEST_F(FeatureGuideSceneTest, AGuideFramesItsButtonClosesAfterThreeSecondsAndPutsItHome) {
    StartGame();
    ASSERT_NE(G(), nullptr);
    G()->automatic = false;
    eng::Node* button = Find("/Canvas/RightBar/Achievement");
    ASSERT_NE(button, nullptr);
    eng::Node* home = button->parent();
    const int index = button->GetSiblingIndex();
    const eng::Vec2 pos = button->anchoredPosition;
    ASSERT_TRUE(G()->ShowFeatureGuide(FeatureGuideManager::ACHI_INDEX));
    Seconds(1.0f);
    EXPECT_TRUE(Find("/TutorialCanvas/Guide/Bubble")->activeSelf());
    EXPECT_TRUE(Find("/TutorialCanvas/Guide/Finger")->activeSelf());  // first time: with the finger
    EXPECT_NE(button->parent(), home);
    EXPECT_FALSE(G()->ShowFeatureGuide(FeatureGuideManager::TASK_INDEX));  // one at a time
    Seconds(3.0f);
    EXPECT_FALSE(G()->showing());
    EXPECT_FALSE(Find("/TutorialCanvas/Guide/Bubble")->activeSelf());
    EXPECT_EQ(button->parent(), home);
    EXPECT_EQ(button->GetSiblingIndex(), index);
    EXPECT_EQ(button->anchoredPosition.x, pos.x);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("Feature_Guide_2"), 1);
    // Seen before: the achievements guide comes back without its finger.
    ASSERT_TRUE(G()->ShowFeatureGuide(FeatureGuideManager::ACHI_INDEX));
    Seconds(1.0f);
    EXPECT_TRUE(Find("/TutorialCanvas/Guide/Bubble")->activeSelf());
    EXPECT_FALSE(Find("/TutorialCanvas/Guide/Finger")->activeSelf());
    // A screen opening sends the guide away at once.
    NoticeUI::instance->OpenShortNotice("Hello", "Notice");
    Frames(2);
    EXPECT_FALSE(G()->showing());
    EXPECT_EQ(button->parent(), home);
    // While the screen is up a guide does not start (it would go at once and count as seen).
    EXPECT_FALSE(G()->ShowFeatureGuide(FeatureGuideManager::TASK_INDEX));
    EXPECT_FALSE(FeatureGuideManager::HasFeatureGuideShow(FeatureGuideManager::TASK_INDEX));
    // An index past the list is ignored.
    EXPECT_FALSE(G()->ShowFeatureGuide(99));
}

TEST_F(FeatureGuideSceneTest, EachGuideFramesItsOwnButton) {
    StartGame();
    ASSERT_NE(G(), nullptr);
    G()->automatic = false;
    const std::pair<int32_t, const char*> cases[] = {
        {FeatureGuideManager::AUTOMERGE_INDEX, "/Canvas/BuffBar/AutoMergeBtn"},
        {FeatureGuideManager::DOUBLE_INCOME_INDEX, "/Canvas/BuffBar/DoubleIncomeBtn"},
        {FeatureGuideManager::ACHI_INDEX, "/Canvas/RightBar/Achievement"},
        {FeatureGuideManager::TASK_INDEX, "/Canvas/RightBar/Task"},
        {FeatureGuideManager::QUIK_SHOP, "/Canvas/BottomBar/QuikShop/BuyBtn"},
    };
    for (const auto& [index, path] : cases) {
        SCOPED_TRACE(path);
        eng::Node* button = Find(path);
        ASSERT_NE(button, nullptr);
        eng::Node* home = button->parent();
        ASSERT_TRUE(G()->ShowFeatureGuide(index));
        Seconds(0.5f);
        ASSERT_EQ(G()->lifted().entries().size(), 1u);
        EXPECT_EQ(G()->lifted().entries().front().node.Get(), button);
        EXPECT_TRUE(Find("/TutorialCanvas/Guide/Bubble")->activeSelf());
        G()->Dismiss();
        EXPECT_EQ(button->parent(), home);
    }
}

// The auto merge button carries no word: its guide says what a tap does and stays until the player's next
// press, and the next guide waits a moment instead of taking its place at once.
TEST_F(FeatureGuideSceneTest, TheAutoMergeGuideStaysUntilAPressAndTheNextWaits) {
    StartGame();
    ASSERT_NE(G(), nullptr);
    eng::Node* button = Find("/Canvas/BuffBar/AutoMergeBtn");
    ASSERT_TRUE(G()->ShowFeatureGuide(FeatureGuideManager::AUTOMERGE_INDEX));
    Seconds(FeatureGuideManager::kDismissSeconds + 3.0f);
    EXPECT_TRUE(G()->showing());
    EXPECT_EQ(G()->current(), FeatureGuideManager::AUTOMERGE_INDEX);
    ASSERT_EQ(G()->lifted().entries().size(), 1u);
    EXPECT_EQ(G()->lifted().entries().front().node.Get(), button);
    EXPECT_TRUE(Find("/TutorialCanvas/Guide/Bubble")->activeSelf());
    EXPECT_EQ(G()->bubbleText.Get()->text(),
              StaticDataManager::TranslateTitle("Tap here and your fish merge by themselves for a while!"));
    Tap(SlotPath(4));  // a press elsewhere: an empty tank
    EXPECT_FALSE(G()->showing());
    Seconds(FeatureGuideManager::kNextGuideSeconds - 1.0f);
    EXPECT_FALSE(G()->showing()) << "the quick buy guide came at once";
    Seconds(3.0f);
    EXPECT_TRUE(G()->showing());
}

// One finger at a time: while a guide points at its button the idle hint (the finger on the chest or
// between two fish) waits, and it may come again once the guide has gone.
TEST_F(FeatureGuideSceneTest, TheIdleFingerWaitsWhileAGuidePoints) {
    StoreBoard({{2, Building(10001, true, ChestType::normal)}, {3, Building(10001, true, ChestType::normal)}});
    StartGame();
    ASSERT_NE(G(), nullptr);
    G()->automatic = false;
    auto idleFinger = [&] {
        return Find("/Canvas/IdleHint/TapFinger")->activeSelf() || Find("/Canvas/IdleHint/MergeFinger")->activeSelf();
    };
    ASSERT_TRUE(G()->ShowFeatureGuide(FeatureGuideManager::AUTOMERGE_INDEX));
    for (int i = 0; i < 3 * static_cast<int>(AFKTips::kIdleSeconds); ++i) {
        Seconds(1);
        ASSERT_TRUE(G()->showing());
        ASSERT_FALSE(idleFinger()) << "a second finger after " << i + 1 << " s";
    }
    Tap(SlotPath(4));  // a press elsewhere (an empty tank) ends the guide
    EXPECT_FALSE(G()->showing());
    Seconds(AFKTips::kIdleSeconds + 1);
    EXPECT_TRUE(idleFinger()) << "the idle hint did not come back after the guide";
}

// A guide that shows by itself never takes the board: a press under its bubble reaches the fish and ends
// the guide, and only a tap on the framed button opens its screen.
TEST_F(FeatureGuideSceneTest, AGuideLeavesTheBoardToThePlayerAndOnlyItsButtonOpensTheScreen) {
    StoreBoard({{2, Building(10001, true, ChestType::normal)}, {3, Building(10001, true, ChestType::normal)}});
    StartGame();
    ASSERT_NE(G(), nullptr);
    G()->automatic = false;
    ASSERT_TRUE(G()->ShowFeatureGuide(FeatureGuideManager::TASK_INDEX));
    Seconds(0.5f);
    // The bubble sits below the task button, over the first row of tanks.
    const eng::Rect bubble = Find("/TutorialCanvas/Guide/Bubble")->ScreenRect();
    const eng::Rect slot = Find(SlotPath(3))->ScreenRect();
    ASSERT_LT(bubble.y, slot.y + slot.h);
    Drag(SlotPath(3), SlotPath(2));
    EXPECT_FALSE(G()->showing());
    EXPECT_EQ(HouseAt(3), nullptr) << "the two fish merged";
    ASSERT_NE(HouseAt(2), nullptr);
    EXPECT_EQ(HouseAt(2)->id(), 10002);
    EXPECT_FALSE(Find("/DialogCanvas/TaskUI") && Find("/DialogCanvas/TaskUI")->activeSelf());

    if (DiscoverUI::instance && DiscoverUI::instance->IsShown()) DiscoverUI::instance->Hide();
    Frames(2);
    ASSERT_TRUE(G()->ShowFeatureGuide(FeatureGuideManager::TASK_INDEX));
    Seconds(0.5f);
    Tap("/Canvas/RightBar/Task");  // its place at home: the lifted button is drawn there
    EXPECT_FALSE(G()->showing());
    ASSERT_NE(Find("/DialogCanvas/TaskUI"), nullptr);
    EXPECT_TRUE(Find("/DialogCanvas/TaskUI")->activeSelf());
}

TEST_F(FeatureGuideSceneTest, NoGuideDuringTheTutorialAndEachAutomaticGuideOnce) {
    PersistenDataHelper::DeleteKey("TutorialNewIndex");  // a fresh install: the tutorial runs
    StartGame();
    ASSERT_NE(G(), nullptr);
    Seconds(3);
    EXPECT_FALSE(G()->showing());
    EXPECT_FALSE(G()->ShowFeatureGuide(99));
    // A shown guide does not come back by itself.
    FeatureGuideManager::SetFeatureGuideShown(FeatureGuideManager::AUTOMERGE_INDEX);
    EXPECT_TRUE(FeatureGuideManager::HasFeatureGuideShow(FeatureGuideManager::AUTOMERGE_INDEX));
    PersistenDataHelper::SetString("Feature_Guide_3", "odd");
    EXPECT_FALSE(FeatureGuideManager::HasFeatureGuideShow(FeatureGuideManager::TASK_INDEX));
}

// ---------------------------------------------------------------------------------- check-in reminder

TEST_F(FeatureGuideSceneTest, TheCheckInReminderShowsOnceADayAndOnlyWithAPageToOpen) {
    StartGame();
    DailyCheckGuide* g = DailyCheckGuide::instance;
    ASSERT_NE(g, nullptr);
    // No check-in page in this build: no reminder, whatever the day.
    PersistenDataHelper::DeleteKey("DAILY_CHECK_DATE");
    EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow);
    EXPECT_FALSE(g->IsShown());
    EXPECT_FALSE(PersistenDataHelper::HasKey("DAILY_CHECK_DATE"));

    Settings::Set(SettingsKey::PhoneH5, "https://pages.finmerry.example/phone");
    struct Case {
        const char* stored;  // null: nothing stored
        bool shows;
    };
    const std::string today = TimeUtils::DateText(TimeUtils::GetTimeStamp());
    const Case cases[] = {{nullptr, true}, {"2001-01-01", true}, {"not a day", true}, {today.c_str(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing");
        g->OnClose();
        DailyCheckGuide::ResetRun();
        if (c.stored) PersistenDataHelper::SetString("DAILY_CHECK_DATE", c.stored);
        else PersistenDataHelper::DeleteKey("DAILY_CHECK_DATE");
        EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow);
        EXPECT_EQ(g->IsShown(), c.shows);
        EXPECT_EQ(PersistenDataHelper::Store().GetString("DAILY_CHECK_DATE"), c.shows ? today : std::string(c.stored));
    }
    // Once in a run, even when the stored day is lost meanwhile.
    DailyCheckGuide::ResetRun();
    PersistenDataHelper::DeleteKey("DAILY_CHECK_DATE");
    EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow);
    ASSERT_TRUE(g->IsShown());
    g->OnClose();
    PersistenDataHelper::DeleteKey("DAILY_CHECK_DATE");
    EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow);
    EXPECT_FALSE(g->IsShown());
    // The check-in button opens the phone page for the check-in and closes the reminder.
    g->Show(today);
    Tap("/DialogCanvas/DailyCheckGuide/Panel/GoBtn");
    Settings::ResetToDefaults();
    EXPECT_FALSE(g->IsShown());
    ASSERT_NE(WebViewController::controller, nullptr);
    ASSERT_EQ(WebViewController::controller->OpenCount(), 1u);
    EXPECT_EQ(WebViewController::controller->source, "check");
    EXPECT_NE(WebViewController::controller->Views().back()->url.find("source=check"), std::string::npos);
}

TEST_F(TutorialSceneTest, TheCheckInReminderWaitsWhileTheTutorialRuns) {
    PersistenDataHelper::DeleteKey("DAILY_CHECK_DATE");
    Settings::Set(SettingsKey::PhoneH5, "https://pages.finmerry.example/phone");
    StartGame();
    Seconds(3);  // the offline check has asked for the reminder by now
    ASSERT_TRUE(M()->isInTutorial);
    EventManager::Instance().DispatchEvent(EventDefine::DailyCheckPopShow);
    EXPECT_FALSE(DailyCheckGuide::instance->IsShown());
    EXPECT_FALSE(PersistenDataHelper::HasKey("DAILY_CHECK_DATE"));  // still due once the tutorial is over
    Settings::ResetToDefaults();
}

}  // namespace
}  // namespace scenetest
