// The switch into the mini-game's scene and back, with what it hands back to the board. The mini-game here
// is a stand-in scene that the test loads and unloads through the router's links, as the sushi game does.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/core/CountDownTimer.h"
#include "game/shell/RouterLinks.h"
#include "../game/shell/ShellFixture.h"

namespace {

int g_started = 0;
int g_exited = 0;
void OnStart(void*, EventArgs*) { ++g_started; }
void OnExit(void*, EventArgs*) { ++g_exited; }

constexpr const char* kMiniGame = "MiniGame";

// The stand-in's one component: it counts the taps of this load.
class Round : public eng::Component {
public:
    static inline Round* instance = nullptr;
    int taps = 0;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

class ShellSceneSwitchTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        g_started = g_exited = 0;
        EventManager::Instance().AddEventListener(RouterManager::ON_START_GUARD, &OnStart);
        EventManager::Instance().AddEventListener(RouterManager::HAS_EXIT_GUARD, &OnExit);
        engine().RegisterScene(kMiniGame, [](eng::Engine& e, eng::Scene& s) { e.CreateRoot("Round", s)->AddComponent<Round>(); });
        RouterLinks& links = RouterLinks::Current();
        links.loadMiniGame = [](eng::Engine& e) { return e.LoadSceneAdditive(kMiniGame); };
        links.unloadMiniGame = [](eng::Engine& e) { return e.IsSceneLoaded(kMiniGame) && e.UnloadScene(kMiniGame); };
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
    EXPECT_FALSE(engine().IsSceneLoaded(kMiniGame));  // the loading screen shows a second first
    Seconds(1.0f);
    ASSERT_TRUE(engine().IsSceneLoaded(kMiniGame));
    EXPECT_FALSE(router().loadingDialog->activeSelf());
    EXPECT_FALSE(LayersShown());
    ASSERT_NE(Round::instance, nullptr);

    router().exitGuardSushi();
    Frames(1);
    EXPECT_FALSE(router().isInGuardSushi);
    EXPECT_FALSE(engine().IsSceneLoaded(kMiniGame));
    EXPECT_EQ(Round::instance, nullptr);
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

TEST_F(ShellSceneSwitchTest, RestartReloadsTheSceneAndKeepsTheLayersHidden) {
    router().enterGuardSushi();
    Seconds(1.5f);
    ASSERT_NE(Round::instance, nullptr);
    Round::instance->taps = 3;
    router().ResumeGuardSushi();
    Frames(3);
    ASSERT_TRUE(engine().IsSceneLoaded(kMiniGame));
    ASSERT_NE(Round::instance, nullptr);
    EXPECT_EQ(Round::instance->taps, 0);
    EXPECT_FALSE(LayersShown());
}

TEST_F(ShellSceneSwitchTest, WithoutAMiniGameTheEntryEndsOnTheBoard) {
    RouterLinks::Current().loadMiniGame = nullptr;
    router().enterGuardSushi();
    Seconds(1.5f);
    EXPECT_FALSE(router().isInGuardSushi);
    EXPECT_EQ(g_started, 1);
    EXPECT_EQ(g_exited, 1);
    EXPECT_FALSE(router().loadingDialog->activeSelf());
    EXPECT_TRUE(LayersShown());
}

}  // namespace
