#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/board/AdGridDialog.h"
#include "game/board/LevelProgress.h"
#include "game/core/EventArgs.h"
#include "game/services/Settings.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "tests/game/services/FakeAdMediation.h"
#include "tests/game/services/TestSupport.h"
#include "tests/scene/SpawnerTestSupport.h"

namespace {

using spawnertest::SceneFixture;

class LevelTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        EventManager::Instance().AddEventListener(EventDefine::GridAdd, this, &LevelTest::OnGridAdd);
    }
    void TearDown() override {
        EventManager::Instance().RemoveEventListener(EventDefine::GridAdd, this, &LevelTest::OnGridAdd);
        ads.reset();
        ServicesLinks::Reset();
        NEXO::Instance().Usage().CloseStore();
        SceneFixture::TearDown();
    }
    void OnGridAdd(void*, EventArgs*) { ++gridAdds; }

    LevelProgress& MakeLevel() {
        eng::Node* bar = engine->CreateNode("LevelBar");
        board->grid = engine->CreateNode("Grid");
        board->drag = engine->CreateNode("Drag");
        board->grid->anchoredPosition = {10, 20};
        levelText = bar->CreateChild("Level")->AddComponent<eng::Text>();
        auto* lp = bar->AddComponent<LevelProgress>();
        lp->levelText = levelText;
        lp->board = board;
        engine->StepFixed(1);
        return *lp;
    }
    void StartAds() {
        Settings::ResetToDefaults();
        NEXO::Instance().Usage().OpenStore(":memory:");
        store.SetInt("GDPR_ACCEPTED", 1);
        auto m = std::make_unique<FakeAdMediation>();
        sdk = m.get();
        ads = std::make_unique<VelaAdManager>(std::move(m));
        if (ads->isInitAdManager) sdk->listener->OnSdkInitialized();
        ServicesLinks::Current().videoNotReady = [this] { ++notReady; };
    }
    ADUpgradeSlotDialog& MakeDialog() {
        engine->templates().Register(ADUpgradeSlotDialog::kTemplate, &ADUpgradeSlotDialog::BuildTemplate);
        eng::Node* n = engine->Instantiate(ADUpgradeSlotDialog::kTemplate);
        n->SetActive(false);
        return *n->GetComponent<ADUpgradeSlotDialog>();
    }
    void OfferTank(int index) {
        GridUpgradeArgs args;
        args.index = index;
        EventManager::Instance().DispatchEvent(EventDefine::GridUpgradeClick, nullptr, &args);
    }

    eng::Text* levelText = nullptr;
    int gridAdds = 0;
    int notReady = 0;
    FakeAdMediation* sdk = nullptr;
    std::unique_ptr<VelaAdManager> ads;
};

TEST_F(LevelTest, LevelUpOpensATankAndAnnouncesIt) {
    city().exp = 13;
    LevelProgress& lp = MakeLevel();
    EXPECT_EQ(lp.currentXP, 13);
    EXPECT_EQ(lp.allXP, 14);
    EXPECT_EQ(levelText->text(), "Lv.1");
    EXPECT_TRUE(board->shown[5]);
    EXPECT_TRUE(board->ad[6]);    // the level-2 tank is the AD tank
    EXPECT_FALSE(board->shown[7]);

    UsageRecorder usage;
    std::vector<std::string> pictures;
    HouseSpawnerLinks::Current().showPictureNotice = [&](std::string_view content, std::string_view title,
                                                         std::string_view picture) {
        notices.push_back(std::string(title) + "|" + std::string(content));
        pictures.emplace_back(picture);
    };
    city().timeOfLevelUp = 1.5f;
    lp.AddXP(1);
    EXPECT_EQ(lp.currentLevel, 2);
    EXPECT_EQ(city().level, 2);
    EXPECT_EQ(lp.currentXP, 0);
    EXPECT_EQ(lp.allXP, 21);
    EXPECT_EQ(levelText->text(), "Lv.2");
    EXPECT_EQ(gridAdds, 1);
    EXPECT_EQ(notices, std::vector<std::string>{"Level up!|Unlock a new fishtank"});
    EXPECT_EQ(pictures, std::vector<std::string>{"Sprites/GameScreen/tank_normal"}) << "the notice shows the new tank";
    EXPECT_FALSE(board->ad[6]);
    EXPECT_TRUE(board->ad[7]);
    EXPECT_TRUE(board->shown[7]);
    EXPECT_FLOAT_EQ(city().timeOfLevelUp, 0);
    EXPECT_EQ(CountLogs("==> level up : 2, time : 1.5"), 1);
    ASSERT_EQ(usage.Ops(), (std::vector<std::string>{"record Marivane_Upgradepop_Show", "record Marivane_leveluppop_Show"}));
}

TEST_F(LevelTest, OverflowIsNotCarriedDuringTheRunButComesBackAfterARestart) {
    city().exp = 13;
    LevelProgress& lp = MakeLevel();
    lp.AddXP(20);
    EXPECT_EQ(lp.currentLevel, 2);
    EXPECT_EQ(lp.currentXP, 0);
    EXPECT_EQ(city().exp, 33);
    lp.Init();
    EXPECT_EQ(lp.currentXP, 19);
    EXPECT_EQ(lp.allXP, 21);
}

TEST_F(LevelTest, AVideoOpenedTankMakesTheLevelUpQuietAndLevelsAbove20Too) {
    city().level = 5;
    city().exp = LevelProgress::getTotalExpByLevel(5);
    store.SetInt("ShanghaiLEVLE_AD_GRID", 6);
    LevelProgress& lp = MakeLevel();
    EXPECT_EQ(lp.GetGridLevel(), 6);
    lp.AddXP(static_cast<int32_t>(lp.allXP));
    EXPECT_EQ(lp.currentLevel, 6);
    EXPECT_EQ(lp.GetGridLevel(), 6);
    EXPECT_EQ(notices, std::vector<std::string>{"Level up!|Level 6"}) << "no new tank: the notice names the level";

    city().level = 20;
    city().exp = LevelProgress::getTotalExpByLevel(20);
    lp.Init();
    lp.AddXP(static_cast<int32_t>(lp.allXP));
    EXPECT_EQ(lp.currentLevel, 21);
    EXPECT_EQ(notices.back(), "Level up!|Level 21");
}

TEST_F(LevelTest, OlderSharedKeyMovesToTheCitysKey) {
    store.SetInt("CityLEVLE_AD_GRID", 3);
    LevelProgress& lp = MakeLevel();
    EXPECT_EQ(lp.GetADLevel(), 3);
    EXPECT_FALSE(store.HasKey("CityLEVLE_AD_GRID"));
    EXPECT_EQ(store.GetInt("ShanghaiLEVLE_AD_GRID"), 3);
}

TEST_F(LevelTest, ZoomFollowsTheGridLevel) {
    const struct {
        int32_t g;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {8, 3}, {11, 3}, {12, 4}, {16, 5}, {21, 5}};
    for (const auto& c : cases) EXPECT_EQ(LevelProgress::ZoomIndex(c.g), c.index) << c.g;

    MakeLevel();  // grid level 1: G = 2
    EXPECT_FLOAT_EQ(board->grid->localScale.x, 1.4285715f);
    EXPECT_FLOAT_EQ(board->drag->localScale.y, 1.4285715f);
    // Every row is centred in the grid, so the zoom never moves it sideways.
    EXPECT_FLOAT_EQ(board->grid->anchoredPosition.x, 10.f);
    EXPECT_FLOAT_EQ(board->grid->anchoredPosition.y, 20.f + 130.f - 130.f * (1.4285715f - 1.f) * 2.f);
}

TEST_F(LevelTest, RebuildForgetsTheVideoTank) {
    LevelProgress& lp = MakeLevel();
    lp.SetGridLevelUp();
    EXPECT_EQ(lp.GetADLevel(), 2);
    EXPECT_EQ(gridAdds, 1);
    CityManager::Instance().Rebuild();
    EXPECT_EQ(lp.GetADLevel(), 0);
    EXPECT_EQ(store.GetInt("ShanghaiLEVLE_AD_GRID"), 0);
}

TEST_F(LevelTest, TankByVideoOpensOnlyInTheRewardCallback) {
    LevelProgress& lp = MakeLevel();
    StartAds();
    ADUpgradeSlotDialog& dialog = MakeDialog();
    const std::string unit = AdsTuKey::TU_REWARD_1();
    sdk->ready.insert(unit);

    OfferTank(6);
    EXPECT_TRUE(dialog.IsShowing());
    EXPECT_EQ(dialog.index, 6);
    dialog.OnVideoClick();
    sdk->listener->OnRewardedAdDisplayed(unit);
    EXPECT_EQ(lp.GetADLevel(), 0);  // watching is not enough
    sdk->listener->OnRewardedAdReceivedReward(unit, AdReward{"tank", 1});
    sdk->listener->OnRewardedAdHidden(unit);
    EXPECT_EQ(lp.GetADLevel(), 2);
    EXPECT_EQ(lp.GetGridLevel(), 2);
    EXPECT_TRUE(board->shown[7] && board->ad[7]);
    EXPECT_FALSE(dialog.IsShowing());
    EXPECT_EQ(notReady, 0);
}

TEST_F(LevelTest, FailedVideoShowsTheNoticeAndALateRewardStillOpensTheTank) {
    LevelProgress& lp = MakeLevel();
    StartAds();
    ADUpgradeSlotDialog& dialog = MakeDialog();
    OfferTank(6);
    dialog.OnVideoClick();  // nothing loaded
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(lp.GetADLevel(), 0);
    EXPECT_TRUE(dialog.IsShowing());

    const std::string unit = AdsTuKey::TU_REWARD_1();
    sdk->ready.insert(unit);
    dialog.OnVideoClick();
    sdk->listener->OnRewardedAdDisplayed(unit);
    sdk->listener->OnRewardedAdHidden(unit);
    ads->Update(5.f);
    EXPECT_EQ(lp.GetADLevel(), 0);
    sdk->listener->OnRewardedAdReceivedReward(unit, AdReward{"tank", 1});
    EXPECT_EQ(lp.GetADLevel(), 2);
    EXPECT_EQ(dialog.rewardsGranted(), 1);
}

}  // namespace
