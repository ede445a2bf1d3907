// Paying rewards by item id on the real main scene, and the common reward dialog that pays one when
// the player confirms it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/board/HouseSpawner.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/economy/BuffManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/DoubleIncome.h"
#include "game/main/BoardEntry.h"
#include "game/main/FeatureLinks.h"
#include "game/main/RewardsEntry.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/RedPacketManager.h"
#include "game/rewards/RewardBuffs.h"
#include "game/rewards/RewardsFeature.h"
#include "game/main/ServicesEntry.h"
#include "game/main/ShellEntry.h"
#include "tests/scene/SceneFixture.h"

namespace {

class CommonRewardTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InstallHouseSpawnerLinks();
        RegisterBoardFeature();
        RegisterShellFeature();
        RegisterServicesFeature();
        RegisterRewardsFeature();
        sink_ = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        eng::Log::RemoveSink(sink_);
        RewardBuffs::Reset();
        SceneFixture::TearDown();
    }
    int64_t Coins() const { return CurrencyManager::instance->coins; }
    int MysteryChests() const {
        int n = 0;
        for (int i = 0; i < MainScene::kSlotCount; ++i)
            if (MergeHouse* h = HouseAt(i); h && h->chestType() == ChestType::mystery) ++n;
        return n;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // Seconds left on a boost of the scene's boost manager (the wall clock stands still in these tests).
    static double BoostLeft(BuffManager::Buff b) { return BuffManager::Instance->RemainSeconds(b); }
    static bool AnyBoostRunning() {
        for (int i = 0; i < BuffManager::kBuffCount; ++i)
            if (BuffManager::Instance->Has(static_cast<BuffManager::Buff>(i))) return true;
        return false;
    }
    std::vector<std::string> log;
    int sink_ = 0;
};

TEST_F(CommonRewardTest, BadIdsAndCountsPayNothing) {
    StartGame();
    const int64_t coins = Coins();
    for (int32_t id : {0, 8, -1}) {
        SCOPED_TRACE(id);
        log.clear();
        EXPECT_FALSE(CommonRewardDialog::Reward(id, 1));
        EXPECT_TRUE(Logged("不存在的道具id"));
    }
    for (float count : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(count);
        for (int32_t id = 1; id <= 7; ++id) EXPECT_FALSE(CommonRewardDialog::Reward(id, count)) << id;
    }
    Frames(2);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(AnyBoostRunning());
    EXPECT_EQ(MysteryChests(), 0);
}

TEST_F(CommonRewardTest, EachItemPaysItsAmount) {
    StartGame();
    const int64_t income = CityManager::Instance().GetIncrease();
    ASSERT_GT(income, 0);
    int64_t coins = Coins();
    EXPECT_TRUE(CommonRewardDialog::Reward(1, 250.9f));
    EXPECT_EQ(Coins(), coins + 250);
    coins = Coins();
    EXPECT_TRUE(CommonRewardDialog::Reward(6, 1.5f));  // 90 seconds of income
    EXPECT_EQ(Coins(), coins + income * 90);

    // The boosts run in the economy for count x 60 seconds.
    ASSERT_NE(BuffManager::Instance, nullptr);
    EXPECT_FALSE(AnyBoostRunning());
    EXPECT_TRUE(CommonRewardDialog::Reward(3, 2));
    EXPECT_TRUE(CommonRewardDialog::Reward(4, 0.5f));
    EXPECT_TRUE(CommonRewardDialog::Reward(5, 10));
    EXPECT_DOUBLE_EQ(BoostLeft(BuffManager::Buff::FasterBox), 120);
    EXPECT_DOUBLE_EQ(BoostLeft(BuffManager::Buff::AutoMerge), 30);
    EXPECT_DOUBLE_EQ(BoostLeft(BuffManager::Buff::DoubleIncome), 600);
    EXPECT_FALSE(BuffManager::Instance->HasBetterBoxBuff());
    // A second crazy-mode reward stacks on the running one; the board feels the boosts.
    EXPECT_TRUE(CommonRewardDialog::Reward(3, 1));
    EXPECT_DOUBLE_EQ(BoostLeft(BuffManager::Buff::FasterBox), 180);
    Frames(2);
    EXPECT_TRUE(DoubleIncome::IsDoubleCoin);
    EXPECT_TRUE(HouseSpawnerLinks::Current().HasFasterBoxBuff());
}

TEST_F(CommonRewardTest, CoinRewardsSaturate) {
    StartGame();
    EXPECT_TRUE(CommonRewardDialog::Reward(1, 3e38f));
    EXPECT_EQ(Coins(), std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(CommonRewardDialog::Reward(6, 3e38f));
    EXPECT_EQ(Coins(), std::numeric_limits<int64_t>::max());
}

TEST_F(CommonRewardTest, MysteryBoxesRoundUpAndWaitForATankWhenTheBoardIsFull) {
    StartGame();
    const int before = MysteryChests();
    EXPECT_TRUE(CommonRewardDialog::Reward(2, 2.5f));
    Frames(2);
    EXPECT_EQ(MysteryChests(), before + 3);

    // Fill every open tank; the next chests wait on the pending stack.
    while (HouseSpawner::instance->HasFreeSlot())
        HouseSpawner::instance->SpawnNewHouseDirect(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time);
    BuildingStackManager::Instance().GetStack().clear();
    EXPECT_TRUE(CommonRewardDialog::Reward(2, 2));
    EXPECT_EQ(BuildingStackManager::Instance().GetStack().size(), 2u);
}

TEST_F(CommonRewardTest, LotteryBringsTheNextRedPacketAndNeedsAPacketManager) {
    StartGame();
    ASSERT_NE(RedPacketManager::Instance, nullptr);
    RedPacketManager::Instance->pastTime = 17;
    EXPECT_TRUE(CommonRewardDialog::Reward(7, 3));
    EXPECT_EQ(RedPacketManager::Instance->pastTime, 0);

    RedPacketManager* saved = RedPacketManager::Instance;
    RedPacketManager::Instance = nullptr;
    EXPECT_FALSE(CommonRewardDialog::Reward(7, 1));
    RedPacketManager::Instance = saved;
}

TEST_F(CommonRewardTest, ConfirmPaysOnceThenTheDialogGoes) {
    StartGame();
    const int64_t coins = Coins();
    int callbacks = 0;
    CommonRewardDialog* dialog = CommonRewardDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    dialog->Show(1, 500, "500 Coins", [&] { ++callbacks; });
    Frames(2);
    int32_t id = 0;
    float count = 0;
    ASSERT_TRUE(CommonRewardDialog::Open(id, count));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(count, 500);
    EXPECT_EQ(Find("/DialogCanvas/CommonRewardDialog/Panel/Desc")->GetComponent<eng::Text>()->text(), "500 Coins");

    Tap("/DialogCanvas/CommonRewardDialog/Panel/ConfirmBtn");
    // A second press right after: the dialog may be gone already, so reach it only through its handle.
    if (CommonRewardDialog::instance) CommonRewardDialog::instance->Comfirm();
    Frames(2);
    EXPECT_EQ(Coins(), coins + 500);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(CommonRewardDialog::Open(id, count));
    EXPECT_EQ(Find("/DialogCanvas/CommonRewardDialog"), nullptr);

    // The next reward builds a fresh dialog.
    CommonRewardDialog* next = CommonRewardDialog::Instance();
    ASSERT_NE(next, nullptr);
    next->Show(6, 2, "2 min of income");
    Frames(2);
    const std::string desc = Find("/DialogCanvas/CommonRewardDialog/Panel/Desc")->GetComponent<eng::Text>()->text();
    EXPECT_EQ(desc, "2 min of income\n" + CurrencyManager::GetSuffix(CityManager::Instance().GetIncrease() * 120) + "金钱");
}

}  // namespace
