// The board's rebuild button and bonus on the real home screen: when each shows, what the bonus reads,
// and the show count sent when the button appears.
#include "SceneFixture.h"
#include "engine/ui/Text.h"
#include "game/goals/RebuildDialog.h"
#include "game/services/ABTestHelper.h"
#include "tests/game/goals/GoalManagersReset.h"
#include "tests/game/services/TestSupport.h"

namespace {

constexpr const char* kButton = "/Canvas/RightBar/Rebuild";
constexpr const char* kBonus = "/Canvas/RightBar/RebuildBonus";

class RebuildDisplayTest : public scenetest::SceneFixture {
protected:
    void TearDown() override {
        ABTestHelper::Instance().Answers().ClearOverride("HasRebuild");
        SceneFixture::TearDown();
        goalstest::ResetGoalManagers();
    }
    // Stores a city with its best fish and its rebuild count, and makes it current.
    void StoreCity(const std::string& name, int32_t discoverRebuild, int32_t rebuildCount) {
        City city = CityManager::Instance().GetNewCity(name);
        city.discover = std::max(discoverRebuild, 1);
        city.discoverRebuild = discoverRebuild;
        city.rebuildCount = rebuildCount;
        city.level = city.maxLevel = 12;
        city.buildings = {};
        // The best level since the rebuild is read back from the board: its fish stands in tank 0.
        const int32_t cityIds = name == "Shanghai" ? 10000 : 20000;
        city.buildings[0] = std::make_shared<Building>(cityIds + discoverRebuild, true, ChestType::normal);
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
        PersistenDataHelper::SetString(CityManager::CityDataKey(name), CityRecord::ToJson(city));
        PersistenDataHelper::SetInt(CityManager::PurchasedKey(name), 1);
        PersistenDataHelper::SetString("CURRENT_CITY", name);
    }
    bool Shown(const char* path) const {
        eng::Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
    static int Count(const UsageRecorder& usage, std::string_view path) {
        int n = 0;
        for (const auto& c : usage.calls) n += c.op == "record" && c.path == path ? 1 : 0;
        return n;
    }
};

TEST_F(RebuildDisplayTest, ButtonAndBonusFollowTheSwitchTheCityAndTheRebuildCount) {
    struct Case {
        bool hasRebuild;
        const char* city;
        int32_t discoverRebuild, rebuildCount;
        bool button, bonus;
        const char* bonusText;
    } cases[] = {
        {false, "Shanghai", 30, 1, false, false, ""},
        {true, "Shanghai", 29, 0, false, false, ""},
        {true, "Shanghai", 30, 0, true, false, ""},
        {true, "Shanghai", 30, 1, true, true, "10%"},
        {true, "Shanghai", 30, 2, false, true, "20%"},
        {true, "Guangzhou", 19, 0, false, false, ""},
        {true, "Guangzhou", 20, 1, true, true, "10%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.city) + " best " + std::to_string(c.discoverRebuild) + " rebuilds " +
                     std::to_string(c.rebuildCount) + (c.hasRebuild ? "" : " switch off"));
        ABTestHelper::Instance().Answers().SetOverride("HasRebuild", c.hasRebuild ? 1 : 0);
        StoreCity(c.city, c.discoverRebuild, c.rebuildCount);
        UsageRecorder usage;
        StartGame();
        ASSERT_EQ(CityManager::Instance().currentCityName(), c.city);
        EXPECT_EQ(Shown(kButton), c.button);
        EXPECT_EQ(Shown(kBonus), c.bonus);
        if (c.bonus) {
            EXPECT_EQ(Find("/Canvas/RightBar/RebuildBonus/Text")->GetComponent<eng::Text>()->text(), c.bonusText);
        }
        EXPECT_EQ(Count(usage, "Marivane_Homepage_Recreate_Show"), c.button ? 1 : 0);
        StopGame();
        goalstest::ResetGoalManagers();
    }
}

TEST_F(RebuildDisplayTest, TheButtonAppearsWithTheDiscoveryCountsItsShowOnceAndOpensTheDialog) {
    ABTestHelper::Instance().Answers().SetOverride("HasRebuild", 1);
    StoreCity("Shanghai", 29, 0);
    StartGame();
    ASSERT_FALSE(Shown(kButton));
    UsageRecorder usage;
    CityNow().discoverRebuild = 30;
    EventManager::Instance().DispatchEvent(EventDefine::MergeRebuildDiscover, nullptr, nullptr);
    EXPECT_TRUE(Shown(kButton));
    EventManager::Instance().DispatchEvent(EventDefine::MergeRebuildDiscover, nullptr, nullptr);
    EXPECT_EQ(Count(usage, "Marivane_Homepage_Recreate_Show"), 1) << "counted when it turns visible, not on every refresh";

    Seconds(11);  // the offer's bubble has come and gone
    Tap(kButton);
    Seconds(0.5f);
    ASSERT_NE(RebuildDialog::instance, nullptr);
    EXPECT_TRUE(RebuildDialog::instance->IsShown());
    EXPECT_EQ(Count(usage, "Marivane_Homepage_Rebuild_Button_Click"), 1);
}

}  // namespace
