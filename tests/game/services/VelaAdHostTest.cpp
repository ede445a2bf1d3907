#include "game/services/VelaAdHost.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/Settings.h"
#include "game/services/TestAdMediation.h"
#include "game/services/VelaAdManager.h"

namespace {

TEST(VelaAdHostTest, TestAdOverlayCountsDownAndItsCloseButtonEndsTheVideo) {
    eng::MemoryPrefStore store;
    PersistenDataHelper::SetStore(&store);
    store.SetInt("GDPR_ACCEPTED", 1);
    Settings::ResetToDefaults();
    Settings::Set(SettingsKey::TestAdCountdownSeconds, "3");
    {
        eng::Engine engine;
        eng::Node* holder = engine.CreateNode("Ads");
        holder->AddComponent<VelaAdHost>();
        eng::Node* second = engine.CreateNode("Ads2");
        second->AddComponent<VelaAdHost>();  // a second host removes itself
        engine.StepFixed(60);
        EXPECT_EQ(engine.Find("/Ads2"), nullptr);
        ASSERT_NE(VelaAdManager::Instance, nullptr);

        std::vector<std::string> got;
        VelaAdManager::Instance->ShowRewardedAD(
            nullptr, nullptr, [&](const std::string&) { got.push_back("close"); },
            [&](const std::string&, const AdReward&) { got.push_back("reward"); },
            [&](const std::string&, int32_t) { got.push_back("fail"); });
        engine.StepFixed(2);
        eng::Node* panel = engine.Find("/TestAdCanvas/TestAd");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(engine.Find("/TestAdCanvas/TestAd/Countdown")->GetComponent<eng::Text>()->text(), "Reward in 3 s");

        engine.StepFixed(200);
        EXPECT_EQ(engine.Find("/TestAdCanvas/TestAd/Countdown")->GetComponent<eng::Text>()->text(), "Reward earned");
        engine.Find("/TestAdCanvas/TestAd/Close")->GetComponent<eng::Button>()->Press();
        engine.StepFixed(2);
        EXPECT_FALSE(panel->activeInHierarchy());
        EXPECT_EQ(got, (std::vector<std::string>{"reward", "close"}));
    }
    EXPECT_EQ(VelaAdManager::Instance, nullptr);
    Settings::ResetToDefaults();
    PersistenDataHelper::SetStore(nullptr);
}

}  // namespace
