// The AD tank on the real main scene, opened by watching the desktop test ad: tap the tank, watch the
// video on the full-screen overlay, close it; and the not-ready notice when the video cannot play.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/board/LevelProgress.h"
#include "game/main/BoardEntry.h"
#include "game/main/FeatureLinks.h"
#include "game/main/ServicesEntry.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/NoticeUI.h"
#include "game/main/ShellEntry.h"
#include "game/shell/TextConst.h"
#include "tests/scene/SceneFixture.h"

namespace {

// Runs the ad path from a tap on the locked tank to the slot opening, with settings steering how
// the test ad behaves. Each test writes its settings first, then starts the game through
// StartWithVideos, which also checks the opening state of Slot6 locked and a grid count of 6. Taps
// go to scene paths, and waits are in game time, sized against the 2-second countdown. A finished
// video moves the state one step on: Slot6 opens and the count becomes 7.
constexpr const char* kAdTank = "/Canvas/Board/Slot6";
constexpr const char* kVideoButton = "/DialogCanvas/ADUpgradeSlotDialog/Panel/VideoBtn";
constexpr const char* kOverlay = "/TestAdCanvas/TestAd";
constexpr const char* kOverlayClose = "/TestAdCanvas/TestAd/Close";

class AdTankTestAdTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InstallHouseSpawnerLinks();
        RegisterBoardFeature();
        RegisterShellFeature();
        RegisterServicesFeature();
        Settings::Set(SettingsKey::TestAdAvailable, "true");
        // With 2 seconds here, a wait of 0.5 s lands inside the video, and one of 3 s in total
        // lands past its end.
        Settings::Set(SettingsKey::TestAdCountdownSeconds, "2");
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // Settings outlive a single test, so they are put back here, or a forced show failure
        // would carry over into the next one.
        Settings::ResetToDefaults();
    }

    // Starts the game and waits for both reward units to load.
    void StartWithVideos() {
        StartGame();
        ASSERT_NE(VelaAdManager::Instance, nullptr);
        VelaAdManager& ads = *VelaAdManager::Instance;
        // Loading takes some frames, so this polls for at most 120 of them and stops early once
        // the ad is ready; the assertion below catches a timeout.
        for (int i = 0; i < 120 && !ads.Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1()); ++i) Frames(1);
        ASSERT_TRUE(ads.Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1()));
        ASSERT_TRUE(Slot(6)->isADGrid);
        ASSERT_EQ(LevelProgress::instance->GetGridCount(), 6);
    }
    // A node that does not exist and one hidden by itself or by an inactive parent both count as
    // not showing.
    bool Showing(const char* path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
};

TEST_F(AdTankTestAdTest, WatchingTheTestAdOpensTheTank) {
    struct Case {
        const char* name;
        bool rewardAfterClose;
        const char* eventDelayMs;
    } cases[] = {
        {"reward before the close", false, "0"},
        {"reward after the close, events late", true, "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores are emptied so the second case does not inherit the tank opened by the
        // first. The first-run mark goes in afterwards, since the deletes would erase it.
        store.live.DeleteAll();
        store.disk.DeleteAll();
        StoreFirstRunSeen();
        Settings::Set(SettingsKey::TestAdRewardAfterClose, c.rewardAfterClose ? "true" : "false");
        Settings::Set(SettingsKey::TestAdEventDelayMs, c.eventDelayMs);
        StartWithVideos();
        const int32_t videosBefore = CityNow().watchVideoCount;

        Tap(kAdTank);
        ASSERT_TRUE(Showing("/DialogCanvas/ADUpgradeSlotDialog/Panel"));
        Tap(kVideoButton);
        Seconds(0.5f);
        ASSERT_TRUE(Showing(kOverlay));
        // The video is still running: the tank stays locked.
        EXPECT_TRUE(Slot(6)->isADGrid);
        EXPECT_EQ(Find("/TestAdCanvas/TestAd/Countdown")->GetComponent<eng::Text>()->text(), "Reward in 2 s");

        // With the earlier half second this makes 3.0 s, past the 2 s countdown even if events
        // come 0.4 s late.
        Seconds(2.5f);
        EXPECT_EQ(Find("/TestAdCanvas/TestAd/Countdown")->GetComponent<eng::Text>()->text(), "Reward earned");
        Tap(kOverlayClose);
        // One second leaves room for the 400 ms event delay of the second case, where the reward
        // arrives only after the close.
        Seconds(1.0f);

        EXPECT_FALSE(Showing(kOverlay));
        EXPECT_FALSE(Showing("/DialogCanvas/ADUpgradeSlotDialog/Panel"));
        EXPECT_FALSE(Slot(6)->isADGrid);
        EXPECT_TRUE(Slot(7)->isADGrid);  // the next tank is the offer now
        EXPECT_EQ(LevelProgress::instance->GetGridCount(), 7);
        EXPECT_EQ(CityNow().watchVideoCount, videosBefore + 1);
        EXPECT_FALSE(VelaAdManager::Instance->isShowingReward);
        // Ends this case's game so that the next pass can start its own on cleared stores.
        StopGame();
    }
}

TEST_F(AdTankTestAdTest, AVideoThatCannotPlayOpensTheNoticeAndTheTankStaysLocked) {
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    StartWithVideos();

    Tap(kAdTank);
    Tap(kVideoButton);
    Seconds(0.5f);
    EXPECT_FALSE(Showing(kOverlay));
    ASSERT_NE(NoticeUI::Instance(), nullptr);
    EXPECT_TRUE(NoticeUI::Instance()->IsShowing());
    EXPECT_EQ(NoticeUI::Instance()->contentText->text(), TextConst::VIDEO_NOT_READY);
    EXPECT_TRUE(Slot(6)->isADGrid);
    EXPECT_EQ(LevelProgress::instance->GetGridCount(), 6);

    // The failure released the manager: once the video plays, the same offer opens the tank.
    Settings::Set(SettingsKey::TestAdFailShow, "false");
    NoticeUI::Instance()->OnCloseClick();
    // The tank is tapped again only once a video is ready, waiting up to 120 frames as at the
    // start.
    for (int i = 0; i < 120 && !VelaAdManager::Instance->Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1()); ++i) {
        Frames(1);
    }
    Tap(kAdTank);
    Tap(kVideoButton);
    Seconds(3.0f);
    Tap(kOverlayClose);
    Seconds(0.5f);
    EXPECT_FALSE(Slot(6)->isADGrid);
    EXPECT_EQ(LevelProgress::instance->GetGridCount(), 7);
}

}  // namespace
