// Pictures of the reward screens on the real main scene for a person to look at (written to the test
// output folder), each taken once its opening animation has settled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/FlopUI.h"
#include "game/rewards/RedPacketManager.h"
#include "game/rewards/RewardUI.h"
#include "game/rewards/RewardsFeature.h"
#include "game/rewards/SpinWheelDialog.h"
#include "game/rewards/TvAd.h"
#include "game/shell/RouterManager.h"
#include "tests/scene/RewardsSceneFixture.h"

namespace {

class RewardScreensTest : public rewardstest::RewardsSceneFixture {
protected:
    void Picture(const std::string& name) {
        engine->BuildDrawList();
        eng::Image image;
        eng::SoftwareRenderer().Render(engine->drawList(), image);
        std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
        EXPECT_TRUE(eng::WritePng(image, std::string(FINMERRY_TEST_OUTPUT) + "/rewards_" + name + ".png")) << name;
    }
};

TEST_F(RewardScreensTest, PicturesOfTheRewardScreens) {
    ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_LEVEL_SPIN_WHEEL", 1);
    ABTestHelper::Instance().Answers().SetOverride("HasHomeAd", 1);
    ABTestHelper::Instance().Answers().SetOverride("GetRedPacketStyle", 2);
    PersistenDataHelper::SetInt("CanSpawnRedPacket", 1);
    StartWithVideos();

    ASSERT_TRUE(SpinWheelDialog::OpenLevelWheel());
    Seconds(1);
    Picture("wheel_1");
    SpinWheelDialog::instance->OnClickFree();
    Seconds(1.5f);
    Picture("wheel_1_spinning");
    Seconds(4);
    Picture("reward_dialog");
    CommonRewardDialog::instance->Comfirm();
    Seconds(1);
    Picture("wheel_2");
    SpinWheelDialog::instance->OnClickClose();

    ASSERT_TRUE(RouterManager::Open(RewardsFeature::kFlopRoute));
    Seconds(1);
    Picture("flop_up");
    Seconds(3.2f);
    Picture("flop_shuffled");
    Seconds(2);
    FlopUI::instance->cards[0]->Click();
    Seconds(2.5f);
    Picture("flop_picked");
    Seconds(2);
    Picture("flop_reward");
    RewardUI::instance->OnCloseButtonClick();

    Seconds(1);
    Picture("tv_bubble");
    ASSERT_TRUE(TvAd::instance->Shown());
    while (!RedPacketManager::Instance->Floating() && eng::Time::time() < 60) Frames(1);
    Seconds(3);
    Picture("red_packet");
}

}  // namespace
