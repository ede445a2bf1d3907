// The mystery-box dialog and the floating gifts on the real main scene with the desktop test ad.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/board/CityRecord.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/economy/CurrencyManager.h"
#include "game/rewards/GiftUI.h"
#include "game/rewards/MysteryUI.h"
#include "game/rewards/RewardBuffs.h"
#include "tests/scene/RewardsSceneFixture.h"

namespace {

constexpr const char* kPanel = "/DialogCanvas/MysteryUI/Panel";
constexpr const char* kUpgrade = "/DialogCanvas/MysteryUI/Panel/UpgradeBtn";
constexpr const char* kClaim = "/DialogCanvas/MysteryUI/Panel/ClaimBtn";

class MysteryAndGiftTest : public rewardstest::RewardsSceneFixture {
protected:
    void SetUp() override {
        RewardsSceneFixture::SetUp();
        EventManager::Instance().AddEventListener(EventDefine::MysterLvUp, this, &MysteryAndGiftTest::OnLvUp);
    }
    void TearDown() override {
        EventManager::Instance().RemoveEventListener(EventDefine::MysterLvUp, this, &MysteryAndGiftTest::OnLvUp);
        HouseSpawnerLinks::Reset();
        RewardsSceneFixture::TearDown();
    }
    void OnLvUp(void*, EventArgs*) { ++lvUps; }

    // A stored city whose best fish (open, in tank 1) has a level, and in tank 0 a closed chest of a level.
    void StoreCity(int32_t discoverRebuild, int32_t chestLevel, ChestType type, int32_t playerLevel = 1) {
        City city = CityManager::Instance().GetNewCity("Shanghai");
        city.buildings = {};
        city.level = playerLevel;
        city.discover = city.discoverRebuild = discoverRebuild;
        city.buildings[1] = std::make_shared<Building>(10000 + discoverRebuild, true, ChestType::normal);
        if (chestLevel > 0) city.buildings[0] = std::make_shared<Building>(10000 + chestLevel, false, type);
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
        PersistenDataHelper::SetString(CityManager::CityDataKey("Shanghai"), CityRecord::ToJson(city));
        PersistenDataHelper::SetString("CURRENT_CITY", "Shanghai");
    }
    std::string Text(const std::string& path) const { return Find(path)->GetComponent<eng::Text>()->text(); }

    int lvUps = 0;
};

TEST_F(MysteryAndGiftTest, TheUpgradeOffersUpToTwoLevelsBelowTheCeiling) {
    struct Case {
        int32_t discoverRebuild, level;
        bool claimOnly;
        int32_t offered, after;
    } cases[] = {
        {6, 5, false, 6, 6},
        {9, 5, false, 7, 7},
        {14, 11, true, 0, 11},  // ceiling 14 - 3
        {14, 9, false, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.discoverRebuild) + "/" + std::to_string(c.level));
        StopGame();
        store.live.DeleteAll();
        StoreFirstRunSeen();
        StoreCity(c.discoverRebuild, c.level, ChestType::mystery);
        StartWithVideos();
        lvUps = 0;
        Tap(SlotPath(0));
        ASSERT_TRUE(Showing(kPanel));
        EXPECT_EQ(Text(std::string(kPanel) + "/Level"), "Level: " + std::to_string(c.level));
        EXPECT_EQ(Showing(kClaim), c.claimOnly);
        EXPECT_EQ(Showing(kUpgrade), !c.claimOnly);
        const int32_t gotBefore = CityNow().BuildingGot[static_cast<size_t>(c.after - 1)];
        if (c.claimOnly) {
            Tap(kClaim);
        } else {
            EXPECT_EQ(MysteryUI::instance->upgradeLevel, c.offered);
            EXPECT_EQ(Text(std::string(kUpgrade) + "/Text"), "Upgrade to Level " + std::to_string(c.offered));
            Tap(kUpgrade);
            FinishVideo();
            EXPECT_EQ(lvUps, 1);
        }
        EXPECT_FALSE(Showing(kPanel));
        EXPECT_EQ(HouseAt(0)->buildingLevel(), c.after);
        // The house's level is counted as obtained once.
        EXPECT_EQ(CityNow().BuildingGot[static_cast<size_t>(c.after - 1)], gotBefore + 1);
    }
}

TEST_F(MysteryAndGiftTest, AFailedUpgradeVideoLeavesTheDialogAndTheHouse) {
    StoreCity(9, 5, ChestType::free);
    StartWithVideos();
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    Tap(SlotPath(0));
    ASSERT_TRUE(Showing(kPanel));
    Tap(kUpgrade);
    Seconds(0.5f);
    EXPECT_TRUE(NotReadyShown());
    EXPECT_TRUE(Showing(kPanel));
    EXPECT_EQ(HouseAt(0)->buildingLevel(), 5);
    EXPECT_EQ(lvUps, 0);
    // The button works again once the request is over.
    EXPECT_TRUE(Find(kUpgrade)->GetComponent<eng::Button>()->interactable);
}

TEST_F(MysteryAndGiftTest, AHouseMergedAwayWhileTheVideoPlaysIsNotRaised) {
    StoreCity(9, 5, ChestType::mystery);
    StartWithVideos();
    Tap(SlotPath(0));
    Tap(kUpgrade);
    // The house goes (sold) before the reward comes.
    engine->Destroy(HouseAt(0)->node());
    Frames(1);
    FinishVideo();
    EXPECT_EQ(lvUps, 0);
    EXPECT_FALSE(Showing(kPanel));
}

TEST_F(MysteryAndGiftTest, AutoMergeWaitsWhileTheMysteryDialogIsOpen) {
    // A level-5 chest in tank 0, the best fish in tank 1 and two equal fish in tanks 2 and 3.
    City city = CityManager::Instance().GetNewCity("Shanghai");
    city.buildings = {};
    city.discover = city.discoverRebuild = 6;
    city.buildings[0] = std::make_shared<Building>(10005, false, ChestType::mystery);
    city.buildings[1] = std::make_shared<Building>(10006, true, ChestType::normal);
    city.buildings[2] = std::make_shared<Building>(10003, true, ChestType::normal);
    city.buildings[3] = std::make_shared<Building>(10003, true, ChestType::normal);
    CityManager::Instance().Dispose();
    CityManager::ResetForTests();
    PersistenDataHelper::SetString(CityManager::CityDataKey("Shanghai"), CityRecord::ToJson(city));
    PersistenDataHelper::SetString("CURRENT_CITY", "Shanghai");
    StartWithVideos();
    Tap(SlotPath(0));
    ASSERT_TRUE(Showing(kPanel));
    RewardBuffs::AddAutoMergeTime(60);
    Seconds(2);
    ASSERT_NE(HouseAt(2), nullptr);
    ASSERT_NE(HouseAt(3), nullptr) << "merged while the dialog was open";
    Tap(kUpgrade);
    FinishVideo();
    EXPECT_FALSE(Showing(kPanel));
    Seconds(1);
    EXPECT_TRUE(HouseAt(2) == nullptr || HouseAt(3) == nullptr) << "auto merge goes on once the dialog is closed";
}

TEST_F(MysteryAndGiftTest, NoGiftBeforeLevelFourOrDuringTheTutorial) {
    StoreCity(3, 0, ChestType::normal, 3);
    StartGame();
    Seconds(70);
    EXPECT_EQ(GiftUI::instance->FloatingType(), -1);

    StopGame();
    StoreCity(3, 0, ChestType::normal, 4);
    StartGame();
    HouseSpawnerLinks::Current().tutorialRunning = [] { return true; };
    Seconds(70);
    EXPECT_EQ(GiftUI::instance->FloatingType(), -1);
    HouseSpawnerLinks::Current().tutorialRunning = nullptr;
    Frames(2);
    EXPECT_NE(GiftUI::instance->FloatingType(), -1);
}

TEST_F(MysteryAndGiftTest, GiftsDriftAwayOrPayOnceForAVideo) {
    StoreCity(3, 0, ChestType::normal, 4);
    StartWithVideos();
    GiftUI& bar = *GiftUI::instance;
    // The first gift comes a minute after the scene started.
    while (bar.FloatingType() < 0 && eng::Time::time() < 70) Frames(1);
    const double firstAt = eng::Time::time();
    EXPECT_NEAR(firstAt, 60, 0.2);
    // Untouched it drifts for 21.5 s; the next comes 60 s after it left.
    while (bar.FloatingType() >= 0) Frames(1);
    EXPECT_NEAR(eng::Time::time() - firstAt, 21.5, 0.2);
    const double leftAt = eng::Time::time();
    while (bar.FloatingType() < 0) Frames(1);
    EXPECT_NEAR(eng::Time::time() - leftAt, 60, 0.2);

    // Tapped: one video pays it once, and the next gift is 100 s away.
    const GiftType type = static_cast<GiftType>(bar.FloatingType());
    int crazy = 0, better = 0;
    RewardBuffs::Handlers h;
    h.addFasterBoxTime = [&](int32_t s) { crazy += s; };
    h.addBetterBoxTime = [&](int32_t s) { better += s; };
    RewardBuffs::Install(h);
    const int64_t coins = CurrencyManager::instance->coins;
    const int64_t income = CityManager::Instance().GetIncrease();
    eng::Node* gift = bar.currentGift.Get();
    ASSERT_NE(gift, nullptr);
    bar.OnGiftClick(type);
    const double tappedAt = eng::Time::time();
    EXPECT_EQ(bar.FloatingType(), -1);
    FinishVideo();
    if (type == GiftType::coin) {
        EXPECT_GE(CurrencyManager::instance->coins, coins + income * 120);
        EXPECT_TRUE(NoticeUI::instance->IsShowing());
        EXPECT_EQ(NoticeUI::instance->contentText->text(), "You got " + CurrencyManager::GetSuffix(income * 120) + " money!");
    }
    EXPECT_EQ(crazy, type == GiftType::speedUp ? 120 : 0);
    EXPECT_EQ(better, type == GiftType::mystery ? 120 : 0);
    while (bar.FloatingType() < 0 && eng::Time::time() < tappedAt + 120) Frames(1);
    EXPECT_NEAR(eng::Time::time() - tappedAt, 100, 0.2);

    // A city change takes it away at once.
    CityManager::Instance().ChangeCity("Guangzhou");
    EXPECT_EQ(bar.FloatingType(), -1);
}

}  // namespace
