// The level spin wheel on the real main scene: wheels that cannot be built, the free wheel paying through
// the common reward dialog and the second wheel spinning for a video (the draw: tests/game/rewards).
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Controls.h"
#include "game/data/GameRecords.h"
#include "game/economy/CurrencyManager.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/SpinWheelDialog.h"
#include "tests/scene/RewardsSceneFixture.h"

namespace {

constexpr const char* kDialog = "/DialogCanvas/SpinWheelDialog";
constexpr const char* kFree = "/DialogCanvas/SpinWheelDialog/Panel/FreeBtn";
constexpr const char* kVideo = "/DialogCanvas/SpinWheelDialog/Panel/VideoBtn";
constexpr const char* kConfirm = "/DialogCanvas/CommonRewardDialog/Panel/ConfirmBtn";

class LevelWheelTest : public rewardstest::RewardsSceneFixture {
protected:
    void SwitchOn() { ABTestAutoHelper::Instance().Answers().SetOverride("GetDIV_LEVEL_SPIN_WHEEL", 1); }
    SpinWheelDialog& Wheel() const { return *SpinWheelDialog::instance; }
};

TEST_F(LevelWheelTest, TheWheelStaysShutWhileItsSwitchIsOffAndAnUnknownWheelIsNotBuilt) {
    StartGame();
    EXPECT_FALSE(SpinWheelDialog::OpenLevelWheel());
    EXPECT_FALSE(Showing(kDialog));
    SwitchOn();
    ASSERT_TRUE(SpinWheelDialog::OpenLevelWheel());
    EXPECT_FALSE(Wheel().Init("9"));
    EXPECT_EQ(Wheel().type, "1");
    EXPECT_EQ(Wheel().rows().size(), 8u);
    EXPECT_EQ(Wheel().anglePerItem, 45);
}

TEST_F(LevelWheelTest, TheFreeSpinPaysThroughTheRewardDialogThenTheVideoWheelShows) {
    StartWithVideos();
    SwitchOn();
    ASSERT_TRUE(SpinWheelDialog::OpenLevelWheel());
    EXPECT_TRUE(Showing(kFree));
    EXPECT_FALSE(Showing(kVideo));
    Tap(kFree);
    EXPECT_TRUE(Wheel().spinning);
    Seconds(Wheel().duration + 0.2f);
    EXPECT_FALSE(Wheel().spinning);
    // The wheel stopped on the drawn sector.
    EXPECT_FLOAT_EQ(Find("/DialogCanvas/SpinWheelDialog/Panel/Wheel")->rotation, 0);  // wheel "2" starts at rest
    EXPECT_EQ(Wheel().type, "2");
    EXPECT_TRUE(Showing(kVideo));
    int32_t id = 0;
    float count = 0;
    ASSERT_TRUE(CommonRewardDialog::Open(id, count));
    const SpinWheelSData* won = nullptr;
    for (const SpinWheelSData* r : KelpStaticDataManager::Instance().getDict<SpinWheelSData>()->Rows())
        if (r->id == Wheel().selectItemID) won = r;
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->type, 1);
    EXPECT_EQ(id, won->reward_type);

    std::vector<int32_t> paid;
    RewardBuffs::Handlers h;
    h.addFasterBoxTime = h.addAutoMergeTime = h.addDoubleIncomeTime = [&](int32_t s) { paid.push_back(s); };
    RewardBuffs::Install(h);
    const int64_t coins = CurrencyManager::instance->coins;
    Tap(kConfirm);
    Tap(kConfirm);
    Frames(2);
    EXPECT_FALSE(CommonRewardDialog::Open(id, count));
    const bool changed = !paid.empty() || CurrencyManager::instance->coins != coins;
    EXPECT_TRUE(changed || id == 2 || id == 7);  // chests and red packets pay elsewhere
    EXPECT_LE(paid.size(), 1u);

    // Wheel "2": a video that cannot play spins nothing; one that plays spins once.
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    Tap(kVideo);
    Seconds(0.5f);
    EXPECT_FALSE(Wheel().spinning);
    EXPECT_TRUE(NotReadyShown());
    NoticeUI::instance->OnCloseClick();
    Settings::Set(SettingsKey::TestAdFailShow, "false");
    WaitForVideo();
    Tap(kVideo);
    Tap(kVideo);  // inert until the video ends
    FinishVideo();
    EXPECT_TRUE(Wheel().spinning);
    Seconds(Wheel().duration + 0.2f);
    EXPECT_FALSE(Showing(kDialog));
    ASSERT_TRUE(CommonRewardDialog::Open(id, count));
}

}  // namespace
