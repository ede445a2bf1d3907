// The new-house pop-up's share button on the real main scene: with the new share on it hands the share
// sheet a card of the new fish and opens its folder; with it off it shares the text link.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/platform/Feedback.h"
#include "engine/platform/UrlOpener.h"
#include "game/goals/DiscoverUI.h"
#include "game/services/ABTestHelper.h"
#include "game/shell/share/ShareManager.h"
#include "tests/game/goals/GoalManagersReset.h"

namespace {

constexpr int kFish = 10000;  // Shanghai's building ids: 10000 + level
constexpr const char* kShare = "/DialogCanvas/DiscoverUI/Panel/ShareBtn";

class DiscoverShareSceneTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto sheet = std::make_unique<eng::RecordingShareSheet>();
        shared = sheet.get();
        eng::SetShareSheet(std::move(sheet));
        auto opener = std::make_unique<eng::RecordingUrlOpener>();
        urls = opener.get();
        eng::SetUrlOpener(std::move(opener));
    }
    void TearDown() override {
        ABTestHelper::Instance().Answers().ClearOverride("HasNewShare");
        SceneFixture::TearDown();
        eng::SetShareSheet(nullptr);
        eng::SetUrlOpener(nullptr);
        goalstest::ResetGoalManagers();
    }
    // Merges two level-1 fish so the pop-up greets level 2.
    void Discover() {
        StoreBoard({{0, Building(kFish + 1, true, ChestType::normal)}, {1, Building(kFish + 1, true, ChestType::normal)}});
        StartGame();
        Drag(SlotPath(0), SlotPath(1));
        Seconds(0.5f);
        ASSERT_TRUE(DiscoverUI::instance && DiscoverUI::instance->IsShown());
    }
    eng::RecordingShareSheet* shared = nullptr;
    eng::RecordingUrlOpener* urls = nullptr;
};

TEST_F(DiscoverShareSceneTest, TheNewShareSendsACardOfTheNewFishAndOpensItsFolder) {
    ABTestHelper::Instance().Answers().SetOverride("HasNewShare", 1);
    Discover();
    Tap(kShare);
    ASSERT_EQ(shared->shared.size(), 1u);
    const auto& card = shared->shared[0];
    EXPECT_EQ(card.fileName, "sushi_share.jpg");
    ASSERT_GT(card.bytes.size(), 1000u);
    EXPECT_EQ(card.bytes[0], 0xFF);  // a JPEG
    EXPECT_EQ(card.bytes[1], 0xD8);
    EXPECT_EQ(urls->folders, std::vector<std::string>{"share"});
}

TEST_F(DiscoverShareSceneTest, WithoutTheNewShareTheLinkIsShared) {
    ABTestHelper::Instance().Answers().SetOverride("HasNewShare", 0);
    Discover();
    Tap(kShare);
    ASSERT_EQ(shared->shared.size(), 1u);
    const std::string& link = shared->shared[0].text;
    EXPECT_NE(link.find("house=" + std::to_string(kFish + 2)), std::string::npos) << link;
    EXPECT_NE(link.find("city=shanghai"), std::string::npos) << link;  // the city played, by its own name
    EXPECT_EQ(std::string(shared->shared[0].bytes.begin(), shared->shared[0].bytes.end()), link);  // the file holds it
    EXPECT_TRUE(urls->folders.empty());
}

}  // namespace
