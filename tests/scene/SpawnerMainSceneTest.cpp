#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/board/HouseSpawner.h"
#include "game/board/HouseSpawnerBoard.h"
#include "game/board/HouseSpawnerFeature.h"
#include "game/board/LevelProgress.h"
#include "game/economy/CurrencyManager.h"
#include "tests/scene/SceneFixture.h"

namespace {

class SpawnerMainSceneTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterHouseSpawnerFeature();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        UnregisterHouseSpawnerFeature();
    }
};

TEST_F(SpawnerMainSceneTest, CoinsLevelBarAndChestButtonAttachToTheRealBoard) {
    StartGame();
    ASSERT_NE(CurrencyManager::instance, nullptr);
    ASSERT_NE(HouseSpawner::instance, nullptr);
    ASSERT_NE(LevelProgress::instance, nullptr);
    // 600 to start with, and the guide houses have produced since.
    EXPECT_GE(CurrencyManager::instance->coins, 600);
    EXPECT_EQ(store.GetString("ShanghaiCOINS"), std::to_string(CurrencyManager::instance->coins));
    EXPECT_EQ(Find("/Canvas/TopBar/LevelBar/Level")->GetComponent<eng::Text>()->text(), "Lv.1");
    // Grid level 1: six tanks open, the seventh is the AD tank, the rest hidden.
    EXPECT_TRUE(Find("/Canvas/Board/Slot5")->activeSelf());
    EXPECT_TRUE(Find("/Canvas/Board/Slot6")->GetComponent<ItemSlot>()->isADGrid);
    EXPECT_FALSE(Find("/Canvas/Board/Slot7")->activeSelf());

    // The chest button drives the real board.
    EXPECT_NE(HouseSpawner::instance->board, nullptr);
    EXPECT_EQ(HouseSpawner::instance->board->FreeSlotCount(), MergeManager::instance->GetFreeItemSlotCount());
    EXPECT_EQ(LevelProgress::instance->GetGridCount(), 6);
}

}  // namespace
