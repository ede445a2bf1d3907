#include "game/services/UsageAnalytics.h"

#include <gtest/gtest.h>

#include "engine/base/WallClock.h"
#include "game/board/BoardTypes.h"
#include "game/services/Settings.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageConst.h"
#include "game/services/UsageEventStore.h"
#include "TestSupport.h"


namespace {

using Json = nlohmann::ordered_json;

UsageBaseParams Shanghai() {
    UsageBaseParams p;
    p.city = "Shanghai";
    p.maxBuildingLevel = 12;
    p.playerLevel = 7;
    p.slotCount = 9;
    p.currency = 9000000000LL;
    p.rebuildCount = 1;
    return p;
}

class UsageAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UsageAnalytics::ResetForTests();
        NEXO::Instance().Usage().OpenStore(":memory:");
        // The opening's prune counts 30 days back from today's clock; a test that then records in 2024 must
        // not have its rows dropped by it halfway through.
        NEXO::Instance().Usage().Store().JoinPrune();
    }
    void TearDown() override {
        UsageAnalytics::ResetForTests();
        NEXO::Instance().Usage().CloseStore();
        eng::WallClock::UseSystemClock();
        Settings::ResetToDefaults();
    }
    void WithCity() {
        UsageAnalytics::SetBaseParamsProvider([] { return std::optional<UsageBaseParams>(Shanghai()); });
    }
    UsageRecorder rec;
};

TEST_F(UsageAnalyticsTest, PlainRecordGetsBaseParametersInOrderWithIntegerSlotCount) {
    WithCity();
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_Show);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].path, "Marivane_Homepage_Show");
    EXPECT_EQ(rec.calls[0].params.dump(),
              R"({"record":"1","city":"Shanghai","max_building_level":"12","player_level":"7","slot_count":9,)"
              R"("currency":"9000000000","rebuild_count":"1"})");
}

TEST_F(UsageAnalyticsTest, CallersMapIsExtendedInPlace) {
    WithCity();
    UsageMap level = {{"luckydraw_total", 3}, {"video", "{}"}};
    UsageAnalytics::Record("Level_data", level);
    ASSERT_EQ(level.size(), 8u);
    EXPECT_EQ(level["slot_count"], 9);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].params, level);
}

TEST_F(UsageAnalyticsTest, BeforeTheCityExistsEventsGoOutWithoutBaseParameters) {
    UsageAnalytics::SetBaseParamsProvider([] { return std::optional<UsageBaseParams>(); });
    UsageAnalytics::Record("Push_Daily_Sign_Status", 1);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].params.dump(), R"({"record":"1"})");
}

TEST_F(UsageAnalyticsTest, MapHoldingABaseKeyIsDroppedAndLogged) {
    WithCity();
    UsageMap clash = {{"city", "mine"}};
    UsageAnalytics::Record("Marivane_Homepage_Merge_Click", clash);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(clash.size(), 1u);
}

TEST_F(UsageAnalyticsTest, CopyFormsTurnValuesIntoTextsAndSlotCountIntoText) {
    WithCity();
    UsageAnalytics::RecordADShown(1000002, Json{{"n", 5}});
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].op, "recordADShown");
    EXPECT_EQ(rec.calls[0].params["n"], "5");
    EXPECT_EQ(rec.calls[0].params["slot_count"], "9");
    EXPECT_EQ(rec.calls[0].detail["ad_space"], 1000002);
}

TEST_F(UsageAnalyticsTest, StatisticSourceIsSentAsCompactJsonText) {
    WithCity();
    StatisticManager::Record(UsageConst::Marivane_Luckydrawpage_Show, StatisticSource::HOME_PAGE);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].params["record"], R"({"statistic_source":"HOME_PAGE"})");
}

TEST_F(UsageAnalyticsTest, LevelIds) {
    const std::pair<int, const char*> cases[] = {
        {0, "LEVEL0000"}, {7, "LEVEL0007"}, {42, "LEVEL0042"}, {999, "LEVEL0999"}, {1000, ""}, {-1, ""}};
    for (auto [level, id] : cases) EXPECT_EQ(UsageAnalytics::GetLevelId(level), id) << level;
}

TEST_F(UsageAnalyticsTest, CatalogueKeepsTheOddNames) {
    EXPECT_EQ(std::size(UsageConst::All), 285u);
    EXPECT_EQ(UsageConst::goldenegg_popup_chipgetphone, " goldenegg_popup_chipgetphone");
    EXPECT_EQ(UsageConst::NewQuest_ThreeReward_Cliock, "NewQuest_ThreeReward_Cliock");
    EXPECT_STREQ(UsageAnalytics::ORBIT_AD_CLICK, "ORBIT/AD_CLICK");
}

TEST_F(UsageAnalyticsTest, ShouldShowCustomCarriesTheRequestUuid) {
    eng::WallClock::Set(1714571107000LL);
    UsageAnalytics::RecordADShouldShow(7, Json::object());  // no request yet: plain call only
    ASSERT_EQ(rec.Ops(), (std::vector<std::string>{"recordADShouldShow"}));

    UsageAnalytics::RecordADRequestCustom(7, "", "unit");
    eng::WallClock::Advance(1250);
    UsageAnalytics::RecordADShouldShow(7, Json::object());
    ASSERT_EQ(rec.calls.size(), 4u);
    const Json& request = rec.calls[1].params;
    EXPECT_EQ(request["ad_name"], "init");
    EXPECT_EQ(request["uuid"].get<std::string>().size(), 32u);
    const Json& custom = rec.calls[3].params;
    EXPECT_EQ(rec.calls[3].path, "/ORBIT/AD_SHOULD_SHOW_CUSTOM");
    EXPECT_EQ(custom["uuid"], request["uuid"]);
    EXPECT_EQ(custom["durationMilliseconds"], "250");
}

TEST_F(UsageAnalyticsTest, StoreKeepsEveryParameterWithATimeStampAndHidesSecrets) {
    eng::WallClock::Set(1714571107000LL);
    ASSERT_TRUE(Settings::Set(SettingsKey::AesKey, "0123456789abcdef"));
    ASSERT_TRUE(Settings::Set(SettingsKey::TestCodeCoins, "249"));
    UsageMap values = {{"record", "5"}, {"token", "abc.def"}, {"echo", "key=0123456789abcdef"}, {"coins", "12490"}};
    UsageAnalytics::Record("Marivane_commentpop_Click", values);

    auto rows = NEXO::Instance().Usage().Store().Query({std::string("Marivane_commentpop_Click"), std::nullopt});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].timeMs, 1714571107000LL);
    EXPECT_EQ(rows[0].params["record"], "5");
    EXPECT_EQ(rows[0].params["token"], "<hidden, 7 chars>");
    EXPECT_EQ(rows[0].params["echo"], "<hidden, 20 chars>");
    // A number that happens to contain a short test code is data, not a secret.
    EXPECT_EQ(rows[0].params["coins"], "12490");
    EXPECT_TRUE(NEXO::Instance().Usage().Store().Query({std::string("other"), std::nullopt}).empty());
    EXPECT_TRUE(NEXO::Instance().Usage().Store().Query({std::nullopt, 1714571107001LL}).empty());
}

TEST_F(UsageAnalyticsTest, HeartbeatEveryThirtySecondsOfFrameTime) {
    UsageActivityTimer timer;
    int beats = 0;
    for (int frame = 0; frame < 60 * 61; ++frame) beats += timer.Tick(1.0f / 60.0f) ? 1 : 0;
    EXPECT_EQ(beats, 2);
    UsageActivityTimer stalled;
    EXPECT_TRUE(stalled.Tick(45.0f));
    EXPECT_EQ(stalled.pastTime, 0.0f);
}

}  // namespace
