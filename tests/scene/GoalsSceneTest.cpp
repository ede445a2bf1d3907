// The goal features on the real main scene: the task and achievement screens from their home buttons,
// the new-house pop-up, the rebuild offer and its confirmation, and the city selector with its welcome
// fade. Screenshots of each screen go to the test output for a person to look at.
#include <filesystem>
#include <functional>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Controls.h"
#include "game/core/EventArgs.h"
#include "game/board/HouseSpawner.h"
#include "engine/anim/ParticleEmitter.h"
#include "game/economy/CoinParticle.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/ShopManager.h"
#include "game/goals/AchievementUI.h"
#include "game/goals/CityChangeUI.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/CollectionUI.h"
#include "game/goals/DiscoverUI.h"
#include "game/goals/QuestManager.h"
#include "game/goals/QuestUI.h"
#include "game/goals/RebuildBubble.h"
#include "game/goals/RebuildDialog.h"
#include "game/goals/RedDotItem.h"
#include "game/rewards/RewardBuffs.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TaskUI.h"
#include "game/shell/RouterManager.h"
#include "game/services/ABTestHelper.h"
#include "SceneFixture.h"
#include "tests/scene/EconomySceneFixture.h"
#include "tests/game/goals/GoalManagersReset.h"

namespace {

constexpr int kFish = 10000;  // Shanghai's building ids: 10000 + level

class GoalsSceneTest : public scenetest::SceneFixture {
protected:
    static const PostcardSData* tablesCard(int32_t id) {
        return KelpStaticDataManager::Instance().getDictData<PostcardSData>(id);
    }
    void TearDown() override {
        ABTestHelper::Instance().Answers().ClearOverride("HasRebuild");
        ABTestHelper::Instance().Answers().ClearOverride("UseNewTaskMode");
        SceneFixture::TearDown();
        goalstest::ResetGoalManagers();
    }
    void Shot(const std::string& name) {
        engine->BuildDrawList();
        eng::Image image;
        eng::SoftwareRenderer().Render(engine->drawList(), image);
        std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
        EXPECT_TRUE(eng::WritePng(image, std::string(FINMERRY_TEST_OUTPUT) + "/goals_" + name + ".png"));
    }
    bool Shown(const std::string& path) {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
};

TEST_F(GoalsSceneTest, TaskClaimPaysOnceFromTheScreen) {
    StartGame();
    Tap("/Canvas/RightBar/Task");
    Seconds(1);
    ASSERT_TRUE(TaskUI::instance->IsShown());
    EXPECT_EQ(TaskUI::instance->rowCount(), 9);
    Shot("tasks");
    // The login row is complete: claim it twice.
    const TaskSData* login = TaskManager::Instance().taskSDatas.at(TaskType::ActiveDaily);
    TaskItem* row = nullptr;
    for (auto& c : Find("/DialogCanvas/TaskUI/Panel/List/Content")->children())
        if (auto* i = c->GetComponent<TaskItem>(); i && i->taskData == login) row = i;
    ASSERT_NE(row, nullptr);
    const int64_t before = BoardLinks::Coins();
    CoinParticle* coins = CoinParticle::instance;
    ASSERT_NE(coins, nullptr);
    eng::Node* button = row->rewardBtn->node();
    const eng::Vec2 buttonAt = button->position();
    row->OnClick();
    // The coins burst from the claim button, over the screen, once.
    const size_t burst = coins->particle->aliveCount();
    EXPECT_EQ(burst, static_cast<size_t>(CoinParticle::kBurstCount));
    EXPECT_NEAR(coins->node()->position().x, buttonAt.x, 1);
    EXPECT_NEAR(coins->node()->position().y, buttonAt.y, 1);
    row->OnClick();
    EXPECT_EQ(coins->particle->aliveCount(), burst) << "a second tap pays nothing and flies nothing";
    EXPECT_GT(BoardLinks::Coins(), before);
    const int64_t paid = BoardLinks::Coins() - before;
    EXPECT_EQ(paid, TaskManager::RewardOf(*login));
    EXPECT_TRUE(TaskManager::Instance().IsTaskGotToday(*login));
    EXPECT_FALSE(row->rewardBtn->node()->activeSelf());
    Seconds(3);
    EXPECT_GT(coins->arrivedCount(), 0) << "the coins reach the counter";
}

TEST_F(GoalsSceneTest, ANewLevelOpensThePopUpOnceAndTheAchievementsList) {
    StoreBoard({{0, Building(kFish + 1, true, ChestType::normal)}, {1, Building(kFish + 1, true, ChestType::normal)}});
    StartGame();
    Drag(SlotPath(0), SlotPath(1));
    Seconds(0.5f);
    ASSERT_TRUE(DiscoverUI::instance->IsShown());
    EXPECT_EQ(DiscoverUI::instance->buildingId, kFish + 2);
    Shot("discover");
    Tap("/DialogCanvas/DiscoverUI/Panel/ConfirmBtn");
    EXPECT_FALSE(DiscoverUI::instance->IsShown());

    Tap("/Canvas/RightBar/Achievement");
    Seconds(1);
    ASSERT_TRUE(AchievementUI::instance->IsShown());
    EXPECT_FALSE(AchievementUI::instance->Items().empty());
    Shot("achievements");
}

TEST_F(GoalsSceneTest, ARebuildIsOfferedOnceADayAndConfirmedOnce) {
    ABTestHelper::Instance().Answers().SetOverride("HasRebuild", 1);
    {
        City city = CityManager::Instance().GetNewCity("Shanghai");
        city.discover = city.discoverRebuild = 30;
        city.level = city.maxLevel = 12;
        city.buildings = {};
        city.buildings[0] = std::make_shared<Building>(kFish + 30, true, ChestType::normal);
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
        PersistenDataHelper::SetString(CityManager::CityDataKey("Shanghai"), CityRecord::ToJson(city));
    }
    StartGame();
    Seconds(1);
    ASSERT_TRUE(Shown("/Canvas/RightBar/Rebuild"));
    auto* bubble = Find("/Canvas/RightBar/Rebuild")->GetComponent<RebuildBubble>();
    EXPECT_TRUE(bubble->bubbleShown());
    Shot("rebuild_bubble");
    Seconds(11);
    EXPECT_FALSE(bubble->bubbleShown()) << "hidden after 10 seconds";

    Tap("/Canvas/RightBar/Rebuild");
    Seconds(1);
    ASSERT_TRUE(RebuildDialog::instance->IsShown());
    Shot("rebuild_dialog");
    BoardLinks::AddCoins(5000);
    RebuildDialog::instance->OnConfirmClick();
    RebuildDialog::instance->OnConfirmClick();
    Seconds(1);
    EXPECT_EQ(CityNow().rebuildCount, 1);
    EXPECT_EQ(CityNow().discoverRebuild, 1);
    EXPECT_EQ(BoardLinks::Coins(), 0);
    EXPECT_FALSE(Shown("/Canvas/RightBar/Rebuild"));
    EXPECT_TRUE(Shown("/Canvas/RightBar/RebuildBonus"));
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.1f);
    // The same day shows no second bubble.
    EventManager::Instance().DispatchEvent(EventDefine::CityChange, nullptr, nullptr);
    Seconds(1);
    EXPECT_FALSE(bubble->bubbleShown());
}

TEST_F(GoalsSceneTest, TheSecondCityOpensAtLevelTenWithAWelcome) {
    StartGame();
    Tap("/Canvas/RightBar/CitySelector/GuangzhouBtn");
    Seconds(2);
    EXPECT_EQ(CityManager::Instance().currentCityName(), "Shanghai") << "locked below level 10";
    CityManager::Instance().SetLevel(10);
    Seconds(1.5f);
    EXPECT_TRUE(CityChangeUI::CanSwitchCity);
    EXPECT_TRUE(Shown("/Canvas/RightBar/CitySelector/GuangzhouBtn/Bubble"));
    Shot("selector_open");
    Tap("/Canvas/RightBar/CitySelector/GuangzhouBtn");
    Seconds(0.5f);
    EXPECT_GT(Find("/Canvas/CityWelcome")->opacity, 0.5f);
    Shot("welcome");
    Seconds(2);
    EXPECT_EQ(CityManager::Instance().currentCityName(), "Guangzhou");
    EXPECT_EQ(Find("/Canvas/CityWelcome")->opacity, 0.0f);
    EXPECT_EQ(TaskManager::Instance().lastDate, PersistenDataHelper::Store().GetString("TASK_LAST_DAYGuangzhou"));
    Shot("guangzhou");
}

TEST_F(GoalsSceneTest, APostcardBoxGivesACardAndTheHandbookShowsItOnce) {
    StoreBoard({{0, Building(kFish + 1, false, ChestType::postcard)}, {1, Building(kFish + 1, false, ChestType::postcard)}});
    StartGame();
    Tap(SlotPath(0) + "/" + HouseAt(0)->node()->name);
    Seconds(1);
    ASSERT_TRUE(CollectionGetUI::instance->IsShown());
    const int32_t first = CollectionGetUI::instance->cardId;
    EXPECT_TRUE(CollectionManager::Instance().IsPostcartGot(first));
    EXPECT_TRUE(Shown("/DialogCanvas/CollectionGetUI/Panel/New"));
    Shot("card_new");
    Tap("/DialogCanvas/CollectionGetUI/Panel/OkBtn");
    EXPECT_FALSE(CollectionGetUI::instance->IsShown());
    Seconds(1.1f);
    EXPECT_TRUE(Shown("/Canvas/RightBar/Handbook/RedDot")) << "a new card waits in the handbook";

    // The same card again offers another one instead of the new mark.
    CollectionGetUI::instance->SetCollection(tablesCard(first), false);
    CollectionGetUI::instance->Show();
    Seconds(0.5f);
    EXPECT_TRUE(Shown("/DialogCanvas/CollectionGetUI/Panel/AgainBtn"));
    EXPECT_FALSE(Shown("/DialogCanvas/CollectionGetUI/Panel/New"));
    Shot("card_again");
    CollectionGetUI::instance->Close();

    Tap("/Canvas/RightBar/Handbook");
    Seconds(1);
    ASSERT_TRUE(CollectionUI::instance->IsShown());
    EXPECT_EQ(CollectionUI::instance->rowCount(), 3) << "Shanghai's three groups";
    EXPECT_FALSE(CollectionManager::Instance().IsPostcartNew(first)) << "seen in the handbook";
    Shot("handbook");
    Seconds(1.1f);
    EXPECT_FALSE(Shown("/Canvas/RightBar/Handbook/RedDot"));
}

TEST_F(GoalsSceneTest, ACompleteGroupRaisesTheCoinsCreditedAcrossASwitchARestartAndARebuild) {
    // A level-20 fish earning, and three of the Skyline group's four cards (its buff: income +5 %).
    StoreBoard({{0, Building(kFish + 20, true, ChestType::normal)}, {1, Building(kFish + 20, true, ChestType::normal)}});
    for (int32_t id : {101, 102, 103}) PersistenDataHelper::SetInt("Shanghai_collection_" + std::to_string(id), 1);
    StartGame();
    auto earned = [this] {
        const int64_t before = BoardLinks::Coins();
        Seconds(10);
        return BoardLinks::Coins() - before;
    };
    const int64_t plain = earned();
    ASSERT_GT(plain, 1000);
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.0f);

    GetCollectionArgs last;
    last.data = tablesCard(104);
    EventManager::Instance().DispatchEvent(EventDefine::GetCollection, nullptr, &last);
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.05f);
    EXPECT_NEAR(static_cast<double>(earned()) / static_cast<double>(plain), 1.05, 0.005);

    // Guangzhou has no complete group; back in Shanghai the buff is granted again, once.
    CityManager::Instance().ChangeCity("Guangzhou");
    Frames(2);
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.0f);
    CityManager::Instance().ChangeCity("Shanghai");
    Frames(2);
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.05f);
    // A new start grants it from the stored cards, not on top of the last run's grant.
    KillAndRestart();
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.05f);
    EXPECT_NEAR(static_cast<double>(earned()) / static_cast<double>(plain), 1.05, 0.005);
    // A rebuild keeps the cards: its +10 % comes on top of the group's +5 %.
    CityManager::Instance().Rebuild();
    Frames(2);
    EXPECT_FLOAT_EQ(CurrencyManager::IncomeFactor(), 1.15f);
}

TEST_F(GoalsSceneTest, TheEconomyButtonsBadgesAskTheEconomy) {
    constexpr const char* kShopDot = "/Canvas/BottomBar/ShopBtn/RedDot";
    constexpr const char* kAutoMergeDot = "/Canvas/BuffBar/AutoMergeBtn/RedDot";
    constexpr const char* kDoubleDot = "/Canvas/BuffBar/DoubleIncomeBtn/RedDot";
    StartGame();
    CityNow().discoverRebuild = 5;  // the shop's gift and the double-income reminder count from here
    const int64_t now = eng::WallClock::NowMs();

    // The shop's dot follows its free gift.
    ShopManager::Instance().ShopNextGiftTime(now - 1000);
    Seconds(1.1f);
    EXPECT_TRUE(Shown(kShopDot));
    ShopManager::Instance().ShopNextGiftTime(now + 3'600'000);
    Seconds(1.1f);
    EXPECT_FALSE(Shown(kShopDot));

    // Auto merge: lit once the board is full, dark as soon as auto merge runs.
    EXPECT_FALSE(Shown(kAutoMergeDot));
    while (HouseSpawner::instance->HasFreeSlot())
        HouseSpawner::instance->SpawnNewHouseDirect(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time);
    Seconds(1.1f);
    EXPECT_TRUE(Shown(kAutoMergeDot));
    RewardBuffs::AddAutoMergeTime(60);
    Find("/Canvas/BuffBar/AutoMergeBtn")->GetComponent<RedDotItem>()->Poll();
    EXPECT_FALSE(Shown(kAutoMergeDot)) << "the board is still full, but auto merge runs";

    // Double income: no reminder while it runs; once it is over, one within 30 seconds.
    auto litWithin = [this, kDoubleDot](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            Frames(1);
            if (Shown(kDoubleDot)) return true;
        }
        return false;
    };
    RewardBuffs::AddDoubleIncomeTime(60);
    EXPECT_FALSE(litWithin(35));
    eng::WallClock::Set(now + 61'000);
    ShopManager::Instance().ShopNextGiftTime(now);
    EXPECT_TRUE(litWithin(30.5f));
    Shot("economy_badges");
}

// A chest opens under an open goal screen and the city earns more: the coin rewards the screen shows follow
// the income at once, so a claim pays what its row says.
TEST_F(GoalsSceneTest, GoalScreensShowTheRewardAClaimPaysWhenTheIncomeRisesUnderThem) {
    StoreBoard({{0, Building(kFish + 1, true, ChestType::normal)}});
    StartGame();
    const TaskSData* login = TaskManager::Instance().taskSDatas.at(TaskType::ActiveDaily);
    auto loginRow = [&]() -> TaskItem* {
        for (auto& c : Find("/DialogCanvas/TaskUI/Panel/List/Content")->children())
            if (auto* i = c->GetComponent<TaskItem>(); i && i->taskData == login) return i;
        return nullptr;
    };
    auto coinAchievement = []() -> AchievementItem* {
        for (AchievementItem* i : AchievementUI::instance->Items())
            if (i->achievement.data && i->achievement.data->rewardType == static_cast<int32_t>(AchievementRewardType::coin))
                return i;
        return nullptr;
    };
    struct Screen {
        const char* route;
        std::function<eng::Text*()> label;
        std::function<int64_t()> reward;
        std::function<void()> close;
    };
    const Screen screens[] = {
        {Route::TaskUI, [&] { return loginRow()->rewardText.Get(); }, [&] { return TaskManager::RewardOf(*login); },
         [] { TaskUI::instance->OnClose(); }},
        {Route::AchievementUI, [&] { return coinAchievement()->rewardText.Get(); },
         [&] { return AchievementManager::CoinRewardOf(*coinAchievement()->achievement.data); },
         [] { AchievementUI::instance->OnClose(); }},
        {QuestUI::TypeName, [] { return QuestUI::instance->RewardText.Get(); },
         [] { return QuestManager::Instance().RewardOf(*QuestUI::instance->questData, 1); },
         [] { QuestUI::instance->OnClose(); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.route);
        RouterManager::Open(screen.route);
        Seconds(0.5f);
        const int64_t income = CityManager::Instance().GetIncrease();
        ASSERT_TRUE(HouseSpawner::instance->SpawnNewHouseDirect(kFish + 4, ChestType::normal, StatisticSource::DEFAULT,
                                                                SpawnSource::Time));
        Seconds(3);
        ASSERT_GT(CityManager::Instance().GetIncrease(), income) << "the chest did not open under the screen";
        ASSERT_NE(screen.label(), nullptr);
        EXPECT_EQ(screen.label()->text(), BoardLinks::GetSuffix(screen.reward()));
        if (screen.route != Route::TaskUI) {
            screen.close();
            Seconds(0.5f);
            continue;
        }
        // The login row pays what it says.
        const std::string said = screen.label()->text();
        const int64_t before = BoardLinks::Coins();
        loginRow()->OnClick();
        EXPECT_EQ(BoardLinks::GetSuffix(BoardLinks::Coins() - before), said);
        screen.close();
        Seconds(0.5f);
    }
}

TEST_F(GoalsSceneTest, TheNewTaskModeOpensTheQuestAndShowsTheTip) {
    ABTestHelper::Instance().Answers().SetOverride("UseNewTaskMode", 1);
    StartGame();
    Tap("/Canvas/RightBar/Task");
    Seconds(1);
    EXPECT_FALSE(TaskUI::instance->IsShown());
    ASSERT_TRUE(QuestUI::instance->IsShown());
    Shot("quest");
    QuestUI::instance->OnClose();
    // Finish the first quest: the tip bar shows it within a second or so.
    const QuestSData* q = QuestManager::Instance().GetCurQuestData();
    ASSERT_NE(q, nullptr);
    PersistenDataHelper::SetInt(QuestManager::PercentKey(), q->target);
    Seconds(8);
    EXPECT_TRUE(Shown("/Canvas/QuestTip/Quest"));
    Shot("quest_tip");
}

// The postcard pop-up's "Another card" with the desktop test ad.
class PostcardVideoTest : public scenetest::EconomySceneFixture {
protected:
    static constexpr const char* kAgain = "/DialogCanvas/CollectionGetUI/Panel/AgainBtn";
    static constexpr const char* kOk = "/DialogCanvas/CollectionGetUI/Panel/OkBtn";
    void TearDown() override {
        EconomySceneFixture::TearDown();
        goalstest::ResetGoalManagers();
    }
    // Every Shanghai card owned, so whatever the box gives is a card the player has: it offers another.
    void OpenABoxOfOwnedCards() {
        StoreBoard({{0, Building(kFish + 1, false, ChestType::postcard)}});
        for (int32_t group : {100, 200, 300})
            for (int32_t i = 1; i <= 4; ++i) PersistenDataHelper::SetInt("Shanghai_collection_" + std::to_string(group + i), 1);
        StartWithVideos();
        Tap(SlotPath(0) + "/" + HouseAt(0)->node()->name);
        Seconds(1);
        ASSERT_TRUE(CollectionGetUI::instance->IsShown());
        ASSERT_TRUE(Showing(kAgain));
        ASSERT_FALSE(CollectionGetUI::instance->isFromReward);
    }
};

TEST_F(PostcardVideoTest, AVideoGivesAnotherCard) {
    OpenABoxOfOwnedCards();
    Tap(kAgain);
    Tap(kAgain);  // inert while the video plays
    WatchVideo();
    CollectionGetUI& ui = *CollectionGetUI::instance;
    EXPECT_TRUE(ui.IsShown());
    EXPECT_TRUE(ui.isFromReward);
    EXPECT_FALSE(Showing(kAgain));
    EXPECT_TRUE(Showing(kOk));
    EXPECT_FALSE(VelaAdManager::Instance->isShowingReward);
}

TEST_F(PostcardVideoTest, AFailedVideoLeavesTheCardAsItWas) {
    Settings::Set(SettingsKey::TestAdFailShow, "true");
    OpenABoxOfOwnedCards();
    const int32_t card = CollectionGetUI::instance->cardId;
    Tap(kAgain);
    Seconds(1);
    EXPECT_FALSE(CollectionGetUI::instance->isFromReward);
    EXPECT_EQ(CollectionGetUI::instance->cardId, card);
    EXPECT_TRUE(Showing(kAgain));
    EXPECT_TRUE(Find(kAgain)->GetComponent<eng::Button>()->interactable) << "the button works again";
}

}  // namespace
