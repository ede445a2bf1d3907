// The sushi-defence game on the real main scene: the entry, a round played by a bot that places its
// chefs, the result, the bonus wheel, the ready dialog with the test ad, leaving and pausing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/CountDownTimer.h"
#include "game/economy/CurrencyManager.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/services/ABTestHelper.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/RouterManager.h"
#include "game/sushi/EnterGuardSushiDialog.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardGameOverDialog.h"
#include "game/sushi/GuardSushi.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiSpinWheelDialog.h"
#include "game/sushi/UnlockGuardAniDialog.h"
#include "tests/game/services/TestSupport.h"
#include "tests/scene/SceneFixture.h"

namespace {

constexpr const char* kButton = "/Canvas/GuardBtn";

class SushiSceneTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_GUARD_SUSHI_2", 1);
    }
    void TearDown() override {
        ABTestAutoHelper::Instance().Answers().ClearOverrides();
        Settings::ResetToDefaults();
        SceneFixture::TearDown();
    }
    void Unlock() { PersistenDataHelper::SetBool(GuardSushiData::IsGuardSushiUnlocked, true); }
    bool Shown(const std::string& path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
    RouterManager& Router() { return *RouterManager::instance; }
    // Enters through the button and waits for the round to load.
    void EnterRound() {
        Tap(kButton);
        Seconds(1.5f);
        ASSERT_NE(GuardSushi::instance, nullptr);
        ASSERT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Placing);
    }
    // The bot: one chef high on the left, one in the middle on the right, one low on the left; then Start.
    void PlaceChefsAndStart() {
        for (int spot : {0, 4, 2}) Tap("/SushiCanvas/Spots/Spot" + std::to_string(spot));
        ASSERT_EQ(GuardSushi::instance->chefsPlaced(), 3);
        Tap("/SushiCanvas/Hud/StartBtn");
        ASSERT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Countdown);
    }
    void PlayToTheEnd() {
        for (int i = 0; i < 40 * 60 && GuardSushi::instance && GuardSushi::instance->phase() != GuardSushi::Phase::Over; ++i)
            Frames(1);
        Frames(2);
    }
    double CoolDownLeft() const { return EnterGuardUnlockManager::CoolDownLeft(); }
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
    Seconds(3.2f);
    EXPECT_EQ(GuardSushi::instance->phase(), GuardSushi::Phase::Playing);
    Seconds(12);
    Screenshot("round");
    PlayToTheEnd();
    GSDataManager* data = GSDataManager::instance;
    ASSERT_NE(data, nullptr);
    EXPECT_GE(data->killCount(), GuardSushiData::KILL_COUNT_MILESTONE);
    EXPECT_LT(data->slipCount(), GuardSushi::kEscapeLimit);
    EXPECT_EQ(data->duration(), 0);
    ASSERT_TRUE(GuardGameOverDialog::instance && GuardGameOverDialog::instance->IsShown());
    EXPECT_TRUE(Shown("/DialogCanvas"));
    Seconds(1);
    Screenshot("result");
    const int64_t coins = CurrencyManager::instance->coins;
    Tap("/DialogCanvas/GuardGameOverDialog/Panel/ConfirmBtn");
    EXPECT_GT(CurrencyManager::instance->coins, coins);
    ASSERT_TRUE(GuardSushiSpinWheelDialog::instance && GuardSushiSpinWheelDialog::instance->IsShown());
    Seconds(0.5f);
    Screenshot("wheel");
    Tap("/DialogCanvas/GuardSushiSpinWheelDialog/Box/FreeBtn");
    Seconds(5);
    ASSERT_TRUE(CommonRewardDialog::instance && CommonRewardDialog::instance->IsShown());
    Tap("/DialogCanvas/CommonRewardDialog/Panel/ConfirmBtn");
    Frames(3);
    EXPECT_FALSE(Router().isInGuardSushi);
    EXPECT_NEAR(CoolDownLeft(), EnterGuardUnlockManager::GuardSushiCoolDown, 2.0);
    Seconds(1);
    Screenshot("board_cooldown");
}

}  // namespace
