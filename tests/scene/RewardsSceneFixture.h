#pragma once
// The real main scene with the desktop test ad for the reward features: videos that load at once and
// pay after a 1-second countdown, and helpers to watch one to its end.
#include <string>

#include "game/rewards/RewardBuffs.h"
#include "game/services/ABTestHelper.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/NoticeUI.h"
#include "tests/scene/SceneFixture.h"

namespace rewardstest {

inline constexpr const char* kAdOverlay = "/TestAdCanvas/TestAd";
inline constexpr const char* kAdClose = "/TestAdCanvas/TestAd/Close";

class RewardsSceneFixture : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Settings::Set(SettingsKey::TestAdAvailable, "true");
        Settings::Set(SettingsKey::TestAdCountdownSeconds, "1");
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Settings::ResetToDefaults();
        RewardBuffs::Reset();
        ABTestHelper::Instance().Answers().ClearOverrides();
        ABTestAutoHelper::Instance().Answers().ClearOverrides();
    }
    // Starts the game and waits for the reward videos to load.
    void StartWithVideos() {
        StartGame();
        ASSERT_NE(VelaAdManager::Instance, nullptr);
        WaitForVideo();
    }
    void WaitForVideo() {
        for (int i = 0; i < 240 && !VideoReady(); ++i) Frames(1);
        ASSERT_TRUE(VideoReady());
    }
    static bool VideoReady() {
        return VelaAdManager::Instance && VelaAdManager::Instance->Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1());
    }
    bool Showing(const std::string& path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
    // The video on screen runs to its reward and is closed.
    void FinishVideo() {
        ASSERT_TRUE(Showing(kAdOverlay));
        Seconds(1.5f);
        Tap(kAdClose);
        Seconds(0.5f);
    }
    bool NotReadyShown() const { return NoticeUI::instance && NoticeUI::instance->IsShowing(); }
};

}  // namespace rewardstest
