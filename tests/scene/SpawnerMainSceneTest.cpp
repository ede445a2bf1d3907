#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardFeature.h"
#include "game/board/ChestButton.h"
#include "game/board/HouseSpawner.h"
#include "game/board/HouseSpawnerBoard.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/board/LevelProgress.h"
#include "game/economy/CurrencyManager.h"
#include "game/main/BoardEntry.h"
#include "game/main/FeatureLinks.h"
#include "game/main/MainSceneHooks.h"
#include "tests/scene/SceneFixture.h"

namespace {

class SpawnerMainSceneTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InstallHouseSpawnerLinks();
        RegisterBoardFeature();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        MainSceneHooks::Add(BoardFeature::kHookName, [](eng::Node*) {});
        HouseSpawnerLinks::Reset();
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

// The chest's fill rises at an even pace over the whole wait, from none of the chest's own rows at the
// start to all of them as the chest lands: the picture's clear margins take no part of it.
TEST_F(SpawnerMainSceneTest, TheChestFillRisesEvenlyOverTheWholeWait) {
    StartGame();
    HouseSpawner& spawner = *HouseSpawner::instance;
    eng::UiImage* fill = spawner.chestFill.Get();
    ASSERT_NE(fill, nullptr);
    for (int i = 0; i < 120 && !(fill->sprite && fill->sprite->Pixels()); ++i) {
        engine->BuildDrawList();
        Frames(1);
    }
    ASSERT_TRUE(fill->sprite && fill->sprite->Pixels()) << "the chest picture is drawn";
    const float empty = ChestButton::FillForProgress(*fill, 0), full = ChestButton::FillForProgress(*fill, 1);
    EXPECT_LT(full - empty, 0.9f) << "the chest picture has clear rows around the chest";

    for (const float wait : {spawner.ChestInterval(), HouseSpawner::kFasterBoxInterval}) {
        SCOPED_TRACE(wait);
        spawner.timer = spawner.waitLength = wait;
        Frames(1);
        const float span = wait - HouseSpawner::kSpawnAt;
        float last = fill->fillAmount;
        EXPECT_NEAR(last, empty, 0.02f);
        for (int quarter = 1; quarter <= 3; ++quarter) {
            Seconds(span / 4);
            EXPECT_NEAR(fill->fillAmount - last, (full - empty) / 4, 0.02f) << quarter;
            last = fill->fillAmount;
        }
    }
}

TEST_F(SpawnerMainSceneTest, TimedChestsLandOnTheRealBoardAndOpenThemselves) {
    StoreBoard({{0, Building(10001, true, ChestType::normal)}}, 2);
    StartGame();
    HouseSpawner& spawner = *HouseSpawner::instance;
    auto houses = [&] {
        int n = 0;
        for (int i = 0; i < MainScene::kSlotCount; ++i) n += HouseAt(i) ? 1 : 0;
        return n;
    };
    const int before = houses();
    const int32_t opened = CityNow().openNormal;
    // Start a fresh wait: the chest lands half a second before the timer runs out.
    spawner.timer = spawner.timeToSpawnNewChest;
    Seconds(spawner.timeToSpawnNewChest - HouseSpawner::kSpawnAt - 0.2f);
    EXPECT_EQ(houses(), before);
    Seconds(0.4f);
    ASSERT_EQ(houses(), before + 1);
    EXPECT_EQ(CityNow().openNormal, opened + 1);
    int landed = -1;
    for (int i = 1; i < MainScene::kSlotCount && landed < 0; ++i)
        if (HouseAt(i)) landed = i;
    ASSERT_GE(landed, 1);
    EXPECT_EQ(landed, 1);  // the first free tank
    EXPECT_TRUE(HouseAt(landed)->isUnpacked);
    ASSERT_TRUE(CityNow().buildings[static_cast<size_t>(landed)]);
    EXPECT_TRUE(CityNow().buildings[static_cast<size_t>(landed)]->isUnpacked);
    // The timer starts again as the chest lands: the next one follows the same wait later.
    Seconds(spawner.timeToSpawnNewChest - HouseSpawner::kSpawnAt - 0.4f);
    EXPECT_EQ(houses(), before + 1);
    Seconds(0.4f);
    EXPECT_EQ(houses(), before + 2);
}

// A chest landing on the board and a tap on the chest button both play the box clip, loud and softer;
// the "new box" clip belongs to neither.
TEST_F(SpawnerMainSceneTest, ALandingChestAndAChestButtonTapPlayTheBoxClip) {
    eng::SetAudio(eng::CreateSilentAudio());
    StartGame();
    HouseSpawner& spawner = *HouseSpawner::instance;
    const eng::SilentAudioLog& audio = *eng::GetSilentAudioLog();
    spawner.timer = HouseSpawner::kSpawnAt + 0.05f;
    const size_t before = audio.effects.size();
    ASSERT_TRUE(spawner.SpawnNewHouseDirect(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time));
    ASSERT_GT(audio.effects.size(), before);
    EXPECT_EQ(audio.effects.back(), "Audio/box");
    EXPECT_FLOAT_EQ(audio.effectsVolume, 1.0f);
    Seconds(0.5f);  // the timer's own chest lands too
    for (size_t i = before; i < audio.effects.size(); ++i) EXPECT_NE(audio.effects[i], "Audio/chest") << i;

    spawner.OnClickChest();
    EXPECT_EQ(audio.effects.back(), "Audio/box");
    EXPECT_FLOAT_EQ(audio.effectsVolume, 0.8f);
}

}  // namespace
