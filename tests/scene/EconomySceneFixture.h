#pragma once
// The real main scene with every feature registered and the desktop test ad: reward videos that play on
// the overlay, with helpers to watch one while the wall clock moves.
#include <string>

#include "engine/ui/Text.h"
#include "game/economy/BuffManager.h"
#include "game/economy/DoubleIncome.h"
#include "game/main/MainSceneFeatures.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "tests/scene/SceneFixture.h"

namespace scenetest {

class EconomySceneFixture : public SceneFixture {
protected:
    static constexpr const char* kOverlayClose = "/TestAdCanvas/TestAd/Close";

    void SetUp() override {
        SceneFixture::SetUp();
        RegisterMainSceneFeatures();
        Settings::Set(SettingsKey::TestAdAvailable, "true");
        Settings::Set(SettingsKey::TestAdCountdownSeconds, "2");
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Settings::ResetToDefaults();
    }
    // Starts the game and waits until a reward video can play.
    void StartWithVideos() {
        StartGame();
        ASSERT_NE(VelaAdManager::Instance, nullptr);
        WaitForVideo();
    }
    void WaitForVideo() {
        VelaAdManager& ads = *VelaAdManager::Instance;
        for (int i = 0; i < 240 && !ads.Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1()); ++i) Frames(1);
        ASSERT_TRUE(ads.Mediation().IsRewardedAdReady(AdsTuKey::TU_REWARD_1()));
    }
    // Once a video was asked for: it plays to its end while the wall clock runs `wallSeconds`, then the
    // player closes it.
    void WatchVideo(int wallSeconds = 30) {
        Seconds(0.5f);
        ASSERT_TRUE(Showing("/TestAdCanvas/TestAd")) << "no video on screen";
        Seconds(2.5f);
        eng::WallClock::Set(eng::WallClock::NowMs() + wallSeconds * 1000LL);
        Tap(kOverlayClose);
        Seconds(1.0f);
    }
    bool Showing(const std::string& path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) const {
        eng::Node* n = Find(path);
        eng::Text* t = n ? n->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    BuffManager& Buffs() const { return *BuffManager::Instance; }
};

}  // namespace scenetest
