// The switch into the sushi scene and back, with what it hands back to the board.
#include <string>

#include "engine/scene/Time.h"
#include "game/core/CountDownTimer.h"
#include "game/shell/SushiRound.h"
#include "../game/shell/ShellFixture.h"

namespace {

int g_started = 0;
int g_exited = 0;
void OnStart(void*, EventArgs*) { ++g_started; }
void OnExit(void*, EventArgs*) { ++g_exited; }

class ShellSceneSwitchTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        g_started = g_exited = 0;
        EventManager::Instance().AddEventListener(RouterManager::ON_START_GUARD, &OnStart);
        EventManager::Instance().AddEventListener(RouterManager::HAS_EXIT_GUARD, &OnExit);
    }
    void TearDown() override {
        EventManager::Instance().RemoveEventListener(RouterManager::ON_START_GUARD, &OnStart);
        EventManager::Instance().RemoveEventListener(RouterManager::HAS_EXIT_GUARD, &OnExit);
        ShellFixture::TearDown();
    }
    RouterManager& router() { return *RouterManager::instance; }
    bool LayersShown() {
        return engine().Find("/Canvas/TopBar")->activeSelf() && engine().Find("/DialogCanvas")->activeSelf();
    }
};

TEST_F(ShellSceneSwitchTest, EnterLoadsTheSceneAndExitHandsTheBoardBack) {
    eng::Time::SetTimeScale(0.5f);
    router().enterGuardSushi();
    EXPECT_TRUE(router().isInGuardSushi);
    EXPECT_EQ(g_started, 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(RouterManager::kPlayTimesKey), 1);
    EXPECT_TRUE(router().loadingDialog->activeSelf());

    router().enterGuardSushi();  // ignored while inside
    EXPECT_EQ(g_started, 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(RouterManager::kPlayTimesKey), 1);

    Seconds(0.5f);
    EXPECT_FALSE(engine().IsSceneLoaded(RouterManager::kSushiScene));  // the loading screen shows a second first
    Seconds(1.0f);
    ASSERT_TRUE(engine().IsSceneLoaded(RouterManager::kSushiScene));
    EXPECT_FALSE(router().loadingDialog->activeSelf());
    EXPECT_FALSE(LayersShown());
    ASSERT_NE(SushiRound::instance, nullptr);

    SushiRound::instance->Back();
    Frames(1);
    EXPECT_FALSE(router().isInGuardSushi);
    EXPECT_FALSE(engine().IsSceneLoaded(RouterManager::kSushiScene));
    EXPECT_EQ(g_exited, 1);
    EXPECT_TRUE(LayersShown());
    const double left =
        CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::GuardSushiCooldown, 0).seconds();
    EXPECT_NEAR(left, RouterManager::kGuardSushiCoolDown, 2.0);

    router().exitGuardSushi();  // not inside any more: nothing to hand back twice
    EXPECT_EQ(g_exited, 1);

    router().enterGuardSushi();
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(RouterManager::kPlayTimesKey), 2);
}

TEST_F(ShellSceneSwitchTest, TheRoundEndsByItselfAfterThirtySeconds) {
    router().enterGuardSushi();
    Seconds(1.5f);
    ASSERT_NE(SushiRound::instance, nullptr);
    Seconds(SushiRound::kDuration + 1);
    EXPECT_FALSE(router().isInGuardSushi);
    EXPECT_TRUE(LayersShown());
    EXPECT_EQ(g_exited, 1);
}

TEST_F(ShellSceneSwitchTest, RestartReloadsTheSceneAndKeepsTheLayersHidden) {
    router().enterGuardSushi();
    Seconds(1.5f);
    SushiRound* first = SushiRound::instance;
    first->Catch(0);
    router().ResumeGuardSushi();
    Frames(3);
    ASSERT_TRUE(engine().IsSceneLoaded(RouterManager::kSushiScene));
    ASSERT_NE(SushiRound::instance, nullptr);
    EXPECT_EQ(SushiRound::instance->killCount, 0);
    EXPECT_FALSE(LayersShown());
}

}  // namespace
