// Red dots: a task badge lit within a second of a complete task and dark within a second of its claim,
// the shop reminder's 3-second blink every 30 seconds that never hides a waiting gift, the double-income
// reminder, a badge's poll ending with it, and the goal counters that stop at their targets.
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/RedDotItem.h"
#include "tests/game/goals/GoalsFixture.h"

namespace goalstest {
namespace {

class RedDotTest : public GoalsFixture {
protected:
    void SetUp() override {
        GoalsFixture::SetUp();
        engine = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        engine.reset();
        GoalsFixture::TearDown();
    }
    RedDotItem* Badge(RedDotType type) {
        eng::Node* button = engine->CreateNode("Button");
        eng::Node* dot = button->CreateChild("RedDot");
        dot->SetActive(false);
        return RedDotItem::Attach(button, dot, type);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine->Step(1.0f / 60);
    }
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(RedDotTest, TheTaskBadgeFollowsTheClaimWithinASecond) {
    TaskManager::Instance().Init();
    RedDotItem* badge = Badge(RedDotType::task);
    Seconds(0.1f);
    EXPECT_TRUE(badge->dotShown()) << "the login task is complete";
    ASSERT_TRUE(TaskManager::Instance().GetReward(*TaskManager::Instance().taskSDatas.at(TaskType::ActiveDaily)));
    Seconds(1.05f);
    EXPECT_FALSE(badge->dotShown());
    Publish(EventDefine::ADVideoComplete);
    Publish(EventDefine::ADVideoComplete);
    Seconds(1.05f);
    EXPECT_TRUE(badge->dotShown());
}

TEST_F(RedDotTest, TheShopReminderBlinksButNeverHidesAWaitingGift) {
    CityManager::Instance().currentCity().discoverRebuild = 6;
    bool gift = false;
    GoalsLinks::Current().shopGiftDue = [&gift] { return gift; };
    RedDotItem* badge = Badge(RedDotType::shop);
    Seconds(29.5f);
    EXPECT_FALSE(badge->dotShown());
    Seconds(1);
    EXPECT_TRUE(badge->dotShown()) << "30 s: the reminder";
    Seconds(3);
    EXPECT_FALSE(badge->dotShown()) << "shown for 3 s";
    // A gift arrives during the next reminder: its end leaves the dot on.
    Seconds(27);
    ASSERT_TRUE(badge->dotShown());
    gift = true;
    Seconds(4);
    EXPECT_TRUE(badge->dotShown());
}

TEST_F(RedDotTest, TheDoubleIncomeReminderWaitsForTheBuffToEnd) {
    bool running = true;
    GoalsLinks::Current().doubleIncomeRunning = [&running] { return running; };
    CityManager::Instance().currentCity().discoverRebuild = 4;
    RedDotItem* badge = Badge(RedDotType::double_income);
    running = false;
    Seconds(40);
    EXPECT_FALSE(badge->dotShown()) << "level 4 and below: never";
    CityManager::Instance().currentCity().discoverRebuild = 5;
    running = true;
    Seconds(40);
    EXPECT_FALSE(badge->dotShown()) << "while the buff runs";
    running = false;
    Seconds(30.5f);
    EXPECT_TRUE(badge->dotShown());
}

TEST_F(RedDotTest, ABadgeMadeAgainPollsOnce) {
    TaskManager::Instance().Init();
    RedDotItem* first = Badge(RedDotType::task);
    Seconds(0.1f);
    engine->Destroy(first->node());
    RedDotItem* second = Badge(RedDotType::task);
    Seconds(3.05f);
    EXPECT_EQ(second->polls(), 4) << "one at start, then one a second";
}

// A goal's counter stops at its target: "20/20" with the bar full, never "25/20".
TEST_F(RedDotTest, AProgressCounterNeverRunsPastItsTarget) {
    eng::Node* root = engine->CreateNode("Row");
    CustomProgress* bar = GoalUi::ProgressBar(root, "Progress", {300, 30}, {});
    bar->SetMax(20);
    const std::pair<int32_t, const char*> cases[] = {{0, "0/20"}, {3, "3/20"}, {20, "20/20"}, {25, "20/20"}};
    for (const auto& [current, shown] : cases) {
        bar->SetCurrent(current);
        EXPECT_EQ(bar->progressText->text(), shown) << current;
    }
    EXPECT_FLOAT_EQ(bar->fillWidth(), bar->maxLength);
}

}  // namespace
}  // namespace goalstest
