#include "game/services/ABTestHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/prefs/MemoryPrefStore.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/DebugHelper.h"

namespace {

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override { PersistenDataHelper::SetStore(&store); }
    void TearDown() override {
        ABTestHelper::Instance().Answers().ClearOverrides();
        ABTestHelper::Instance().Answers().UseDebugChoices({});
        ABTestAutoHelper::Instance().Answers().ClearOverrides();
        DebugHelper::Instance().mLimitLevel12 = 0;
        DebugHelper::Instance().mWatchVideoCount = 0;
        PersistenDataHelper::SetStore(nullptr);
    }
    eng::MemoryPrefStore store;
};

TEST_F(SwitchTest, ShippedAnswers) {
    const ABTestHelper& ab = ABTestHelper::Instance();
    const ABTestAutoHelper& autoAb = ABTestAutoHelper::Instance();
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"UseNewTaskMode 0", [&] { return ab.UseNewTaskMode(); }},
        {"EnableAutoMerge 1", [&] { return ab.EnableAutoMerge(); }},
        {"HasRewardFlow 0", [&] { return ab.HasRewardFlow(); }},
        {"HasHaptic 1", [&] { return ab.HasHaptic(); }},
        {"isAboveIphone7 1", [&] { return ab.isAboveIphone7(); }},
        {"HasHomeAd 0", [&] { return ab.HasHomeAd(); }},
        {"HasPromotionGuide 0", [&] { return ab.HasPromotionGuide(); }},
        {"HasRebuild 0", [&] { return ab.HasRebuild(); }},
        {"UsePeloraConfig 1", [&] { return ab.UsePeloraConfig(); }},
        {"HasNewShare 0", [&] { return ab.HasNewShare(); }},
        {"HasLargePromotion 1", [&] { return ab.HasLargePromotion(); }},
        {"getVornIconExpGroup 0", [&] { return ab.getVornIconExpGroup(); }},
        {"CanShowVornIcon 0", [&] { return ab.CanShowVornIcon(); }},
        {"IsShareInteractable 0", [&] { return ab.IsShareInteractable(); }},
        {"ShouldShopReverse 0", [&] { return ab.ShouldShopReverse(); }},
        {"TypeMysteryLimit 1", [&] { return ab.TypeMysteryLimit(); }},
        {"IsNewTopBar 1", [&] { return ab.IsNewTopBar(); }},
        {"HasNotificationResident 0", [&] { return ab.HasNotificationResident(); }},
        {"HasGuardSushiGame 0", [&] { return ab.HasGuardSushiGame(); }},
        {"GetRedPacketStyle 0", [&] { return ab.GetRedPacketStyle(); }},
        {"IsV3Rule 0", [&] { return ab.IsV3Rule(); }},
        {"IsNewAutoMergeUI 0", [&] { return ab.IsNewAutoMergeUI(); }},
        {"GetGoldenEggExpGroup 0", [&] { return ab.GetGoldenEggExpGroup(); }},
        {"GetMysteryRewardGroup 0", [&] { return ab.GetMysteryRewardGroup(); }},
        {"IsLotteryBtnNew 1", [&] { return ab.IsLotteryBtnNew(); }},
        {"IsSlotUINew 0", [&] { return ab.IsSlotUINew(); }},
        {"IsQuickShopNew 0", [&] { return ab.IsQuickShopNew(); }},
        {"IsMysteryUINew 0", [&] { return ab.IsMysteryUINew(); }},
        {"IsCitySwitchExp 0", [&] { return ab.IsCitySwitchExp(); }},
        {"IsMoreSlotTips 0", [&] { return ab.IsMoreSlotTips(); }},
        {"GetCheckGuideExp 2", [&] { return ab.GetCheckGuideExp(); }},
        {"GetShopAdType 2", [&] { return ab.GetShopAdType(); }},
        {"HasCrazyModeLimit 1", [&] { return ab.HasCrazyModeLimit(); }},
        {"GetNoSlotTipsType 3", [&] { return ab.GetNoSlotTipsType(); }},
        {"IsNewGiftUI 1", [&] { return ab.IsNewGiftUI(); }},
        {"GetDIV_LEVEL_SPIN_WHEEL 0", [&] { return autoAb.GetDIV_LEVEL_SPIN_WHEEL(); }},
        {"GetDIV_RED_DOT 1", [&] { return autoAb.GetDIV_RED_DOT(); }},
        {"GetDIV_HOME_UI_NEW_2 0", [&] { return autoAb.GetDIV_HOME_UI_NEW_2(); }},
        {"GetDIV_CRAZY_MODE_ANIM_2 0", [&] { return autoAb.GetDIV_CRAZY_MODE_ANIM_2(); }},
        {"GetDIV_GUARD_SUSHI_2 0", [&] { return autoAb.GetDIV_GUARD_SUSHI_2(); }},
        {"GetDIV_GOLDEN_BOX_2 0", [&] { return autoAb.GetDIV_GOLDEN_BOX_2(); }},
    };
    for (const auto& [expected, ask] : cases) {
        std::string name(expected);
        EXPECT_EQ(name.substr(0, name.find(' ')) + " " + std::to_string(ask()), name);
    }
}

TEST_F(SwitchTest, OverridesWinAndDebugChoicesCountOnlyInDebugMode) {
    ABTestHelper& ab = ABTestHelper::Instance();
    ab.Answers().SetOverride("HasRebuild", 1);
    ab.Answers().SetOverride("GetNoSlotTipsType", 1);
    EXPECT_TRUE(ab.HasRebuild());
    EXPECT_EQ(ab.GetNoSlotTipsType(), 1);
    ab.Answers().ClearOverride("HasRebuild");
    EXPECT_FALSE(ab.HasRebuild());

    ab.Answers().UseDebugChoices({{"DIV_REBUILD", "AB_REBUILD"}});
    store.SetInt("AB_REBUILD", 1);
    EXPECT_FALSE(ab.HasRebuild());
    DebugHelper::Instance().setIsDebug(true);
    EXPECT_TRUE(ab.HasRebuild());
    store.SetInt("AB_REBUILD", -1);  // "no choice"
    EXPECT_FALSE(ab.HasRebuild());
}

TEST_F(SwitchTest, PushCardGameTriggersOnceAndAnswersFalse) {
    EXPECT_FALSE(ABTestManager::HasPushCardGame());
    EXPECT_FALSE(ABTestManager::HasPushCardGame());
    const auto& triggered = NEXO::Instance().ABTest().TriggeredDiversions();
    EXPECT_EQ(std::count(triggered.begin(), triggered.end(), "DIV_PUSH_CARD_GAME"), 1);
    EXPECT_FALSE(NEXO::Instance().ABTest().GetParamBoolValue("has_card_game", false));
}

TEST_F(SwitchTest, DebugTuningOnlyWithDebugModeAndAPositiveOverride) {
    DebugHelper& d = DebugHelper::Instance();
    d.mLimitLevel12 = 15;
    d.mWatchVideoCount = -4;
    EXPECT_EQ(d.getLimitLevel12(), 12);
    EXPECT_EQ(d.getWatchVideoCount(), 0);
    EXPECT_FALSE(store.HasKey("DEBUG_STATE"));  // reading does not write
    d.setIsDebug(true);
    EXPECT_EQ(d.getLimitLevel12(), 15);
    EXPECT_EQ(d.getWatchVideoCount(), 0);
    d.mWatchVideoCount = 3;
    EXPECT_EQ(d.getWatchVideoCount(), 3);
    d.mLimitLevel12 = 0;
    EXPECT_EQ(d.getLimitLevel12(), 12);
}

TEST(NexoUtilityTest, DeviceTypeFromScreenDiagonal) {
    EXPECT_EQ(Nexo::Utility::iOSDeviceType(1080, 1920, 400.0f), "AndroidPhone");  // 5.5 inches
    EXPECT_EQ(Nexo::Utility::iOSDeviceType(1536, 2048, 320.0f), "AndroidPad");    // 8 inches
    EXPECT_EQ(Nexo::Utility::iOSDeviceType(1080, 1920, 0.0f), "AndroidPhone");
}

}  // namespace
