#include "SceneFixture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/main/LaunchPage.h"

using scenetest::SceneFixture;

namespace {

class StartUp : public SceneFixture {
protected:
    // Builds the scene without waiting for the launch screen.
    void Build() {
        eng::Time::Reset();
        engine = std::make_unique<eng::Engine>();
        eng::Random::InitState(3);
        MainScene::Register(*engine);
        ASSERT_TRUE(engine->LoadScene(MainScene::kSceneName));
        Frames(1);
    }
    LaunchPage* Page() { return Find("/Canvas/LaunchPage")->GetComponent<LaunchPage>(); }
    bool Shown(const char* path) { return Find(path)->activeInHierarchy(); }
};

}  // namespace

TEST_F(StartUp, FirstStartAsksOnceAndAcceptingStartsTheBarAtOnce) {
    PersistenDataHelper::DeleteKey("GDPR_ACCEPTED");
    Build();
    EXPECT_TRUE(Shown("/Canvas/LaunchPage/Panel/Privacy"));
    EXPECT_FALSE(Shown("/Canvas/LaunchPage/Panel/Progress"));
    Seconds(1);
    LaunchProgress* bar = Page()->launchProgress.Get();
    EXPECT_FALSE(bar->running());

    Find("/Canvas/LaunchPage/Panel/Buttons/Accept")->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("GDPR_ACCEPTED"), 1);
    EXPECT_FALSE(Shown("/Canvas/LaunchPage/Panel/Privacy"));
    EXPECT_TRUE(bar->running());  // no 0.1-second wait after accepting
    Seconds(7);
    EXPECT_TRUE(Page()->finished());
    EXPECT_FALSE(Shown("/Canvas/LaunchPage/Panel"));
}

// The first frame already shows the bar moving: nothing waits before its first step.
TEST_F(StartUp, LaterStartsFillTheBarFromTheFirstFrameInFiveToSixSeconds) {
    Build();
    EXPECT_FALSE(Shown("/Canvas/LaunchPage/Panel/Privacy"));
    LaunchProgress* bar = Page()->launchProgress.Get();
    EXPECT_TRUE(bar->running());  // after the first frame
    EXPECT_GT(Find("/Canvas/LaunchPage/Panel/Progress/Fill")->size().x, 0.0f);
    Seconds(4.9f);
    EXPECT_FALSE(Page()->finished());
    Seconds(1.7f);
    EXPECT_TRUE(Page()->finished());
    EXPECT_NEAR(Find("/Canvas/LaunchPage/Panel/Progress/Fill")->size().x, bar->maxLength, bar->maxLength * 0.02f);
}

// The first decline says what it means and leaves the question open; the second quits.
TEST_F(StartUp, DecliningTwiceQuitsWithoutStoringAnything) {
    PersistenDataHelper::DeleteKey("GDPR_ACCEPTED");
    Build();
    eng::Button* decline = Find("/Canvas/LaunchPage/Panel/Buttons/Decline")->GetComponent<eng::Button>();
    decline->Press();
    Frames(2);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(Shown("/Canvas/LaunchPage/Panel/Privacy"));
    EXPECT_EQ(Find("/Canvas/LaunchPage/Panel/Privacy/Text")->GetComponent<eng::Text>()->text(), LaunchPage::kDeclineWarning);
    EXPECT_TRUE(Shown("/Canvas/LaunchPage/Panel/Privacy/PrivacyLink"));
    decline->Press();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_FALSE(PersistenDataHelper::HasKey("GDPR_ACCEPTED"));
}

TEST_F(StartUp, ProgressBarIgnoresValuesOutsideItsRange) {
    Build();
    LaunchProgress* bar = Page()->launchProgress.Get();
    eng::Node* fill = Find("/Canvas/LaunchPage/Panel/Progress/Fill");
    bar->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(fill->size().x, bar->maxLength * 0.5f);
    for (float bad : {-0.1f, 1.5f}) {
        bar->SetProgress(bad);
        EXPECT_FLOAT_EQ(fill->size().x, bar->maxLength * 0.5f);
    }
    bar->SetMax(4);
    bar->SetCurrent(9);  // capped at full
    EXPECT_FLOAT_EQ(fill->size().x, bar->maxLength);
    bar->SetCurrent(-1);
    EXPECT_FLOAT_EQ(fill->size().x, bar->maxLength);
}

TEST_F(StartUp, AStalledSixSecondFrameSavesOnceAndRestartsTheTimerFromZero) {
    Build();
    GameLifeCycle* life = GameLifeCycle::instance;
    ASSERT_NE(life, nullptr);
    CityManager::Instance().MarkDirty();
    const int before = store.flushes;
    engine->Step(6.0f);
    EXPECT_EQ(life->timer, 0.0f);
    EXPECT_GE(store.flushes, before + 1);
    EXPECT_FALSE(CityManager::Instance().shouldSave());
}

TEST_F(StartUp, FirstActiveTimeIsWrittenWhenAbsentOrEmptyAndKeptOtherwise) {
    PersistenDataHelper::SetString("FirstActiveTime", "");
    Build();
    EXPECT_EQ(PersistenDataHelper::Store().GetString("FirstActiveTime"), "1800000000000");
    StopGame();
    PersistenDataHelper::SetString("FirstActiveTime", "1700000000000");
    Build();
    EXPECT_EQ(PersistenDataHelper::Store().GetString("FirstActiveTime"), "1700000000000");
}

TEST_F(StartUp, MinuteCountersGrowByATenthEverySixSeconds) {
    Build();
    const float level0 = CityManager::Instance().currentCity().timeOfLevelUp;
    Seconds(12.05f);
    EXPECT_NEAR(CityManager::Instance().currentCity().timeOfLevelUp - level0, 0.2f, 1e-4f);
}

TEST_F(StartUp, QuitSavesTheCity) {
    Build();
    Seconds(0.5f);
    CityManager::Instance().currentCity().tapTap = 42;
    engine->SendQuit();
    store.Kill();
    EXPECT_NE(store.GetString(CityManager::CityDataKey("Shanghai"))->find("\"tapTap\":42"), std::string::npos);
}
