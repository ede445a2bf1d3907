#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "game/board/CityRecord.h"

namespace {

std::string Repeat(const std::string& item, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out;
}

City SmallCity() {
    City c;
    c.exp = 1234567890123;
    c.discover = 7;
    c.discoverRebuild = 6;
    for (int i = 0; i < 3; ++i) c.timeOfDiscoverUp += 0.1f;  // the 6-second routine's steps
    c.level = 4;
    c.maxLevel = 5;
    c.timeOfLevelUp = 1.7f;
    c.buyCount = 3;
    c.mergeCount = 9;
    c.tapTap = 0;
    c.openNormal = 11;
    c.openMystery = 2;
    c.watchVideoCount = 1;
    c.spawnLevel = 2;
    c.rebuildCount = 1;
    c.buildings[0] = std::make_shared<Building>(10003, true, ChestType::normal);
    c.buildings[1] = std::make_shared<Building>(10001, false, ChestType::mystery);
    c.buildings[4] = std::make_shared<Building>(0, false, ChestType::normal);  // emptied in place
    c.BuildingGot[1] = 2;
    c.BuildingGot[2] = 1;
    return c;
}

const std::string kEmptySlot = R"({"id":0,"isUnpacked":false,"type":0})";

TEST(CityRecord, WritesTheExactRecordText) {
    const std::string expected =
        R"({"exp":1234567890123,"discover":7,"discoverRebuild":6,"timeOfDiscoverUp":0.3,"level":4,"maxLevel":5,)"
        R"("timeOfLevelUp":1.7,"buyCount":3,"mergeCount":9,"tapTap":0,"openNormal":11,"openMystery":2,)"
        R"("watchVideoCount":1,"spawnLevel":2,"rebuildCount":1,"buildings":[)"
        R"({"id":10003,"isUnpacked":true,"type":0},{"id":10001,"isUnpacked":false,"type":1},)" +
        Repeat(kEmptySlot, 23) + R"(],"BuildingGot":[0,2,1,)" + Repeat("0", 47) + "]}";
    EXPECT_EQ(CityRecord::ToJson(SmallCity()), expected);
}

TEST(CityRecord, NewCityFloatsAreWrittenAsNumbers) {
    const std::string text = CityRecord::ToJson(City{});
    EXPECT_NE(text.find(R"("timeOfDiscoverUp":0.0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("timeOfLevelUp":0.0,)"), std::string::npos) << text;
}

TEST(CityRecord, RoundTripKeepsEveryValue) {
    City c = SmallCity();
    c.exp = std::numeric_limits<int64_t>::max();
    c.timeOfLevelUp = 123456.789f;
    c.buildings[24] = std::make_shared<Building>(20040, true, ChestType::goldenEgg);
    const std::string text = CityRecord::ToJson(c);

    CityRecordResult back = CityRecord::FromJson(text, City{});
    ASSERT_TRUE(back.parsed);
    EXPECT_TRUE(back.notes.empty());
    EXPECT_EQ(CityRecord::ToJson(back.city), text);
    EXPECT_EQ(back.city.exp, c.exp);
    EXPECT_EQ(back.city.timeOfLevelUp, c.timeOfLevelUp);  // bit-exact
    EXPECT_EQ(back.city.timeOfDiscoverUp, c.timeOfDiscoverUp);
    ASSERT_TRUE(back.city.buildings[24]);
    EXPECT_EQ(back.city.buildings[24]->type, ChestType::goldenEgg);
    // An empty slot comes back as a building with id 0, never as no building.
    for (int i : {2, 4, 23}) {
        ASSERT_TRUE(back.city.buildings[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(back.city.buildings[static_cast<size_t>(i)]->IsEmpty()) << i;
    }
}

TEST(CityRecord, TextThatIsNotARecordIsReportedAndGivesTheFallback) {
    City fallback;
    fallback.level = 3;
    for (const char* text : {"", "{", "{\"exp\":", "not json", "[1,2]", "42", "null", "\"city\""}) {
        CityRecordResult r = CityRecord::FromJson(text, fallback);
        EXPECT_FALSE(r.parsed) << text;
        EXPECT_EQ(r.city.level, 3) << text;
    }
}

TEST(CityRecord, EveryCutOffRecordIsRejectedWithoutHarm) {
    // A write torn at any byte must never load as a half board.
    const std::string full = CityRecord::ToJson(SmallCity());
    for (size_t len = 0; len < full.size(); ++len) {
        CityRecordResult r = CityRecord::FromJson(full.substr(0, len), City{});
        ASSERT_FALSE(r.parsed) << len;
    }
    EXPECT_TRUE(CityRecord::FromJson(full, City{}).parsed);
}

TEST(CityRecord, OlderRecordTakesFallbackValuesForMissingMembers) {
    City fallback;
    fallback.buildings[1] = std::make_shared<Building>(10001, false, ChestType::normal);
    CityRecordResult r = CityRecord::FromJson(
        R"({"exp":5,"level":3,"buildings":[{"id":10002,"isUnpacked":true},{"id":10004}],"BuildingGot":[1,2]})",
        fallback);
    ASSERT_TRUE(r.parsed);
    EXPECT_EQ(r.city.exp, 5);
    EXPECT_EQ(r.city.level, 3);
    EXPECT_EQ(r.city.discover, 1);
    EXPECT_EQ(r.city.spawnLevel, 1);
    EXPECT_EQ(r.city.maxLevel, 3);  // never below the level
    EXPECT_EQ(r.city.buildings[0]->id, 10002);
    EXPECT_TRUE(r.city.buildings[0]->isUnpacked);
    EXPECT_EQ(r.city.buildings[0]->type, ChestType::normal);
    EXPECT_EQ(r.city.buildings[1]->id, 10004);  // the stored board wins over the fallback's chests
    EXPECT_FALSE(r.city.buildings[1]->isUnpacked);
    for (size_t i = 2; i < r.city.buildings.size(); ++i) {
        ASSERT_TRUE(r.city.buildings[i]);
        EXPECT_TRUE(r.city.buildings[i]->IsEmpty());
    }
    EXPECT_EQ(r.city.BuildingGot, (std::vector<int32_t>{1, 2}));  // padding is the city's job
    EXPECT_FALSE(r.notes.empty());
}

TEST(CityRecord, OverlongBoardIsCutToTwentyFiveSlots) {
    std::string slots = Repeat(R"({"id":10001,"isUnpacked":true,"type":0})", 30);
    CityRecordResult r = CityRecord::FromJson(R"({"buildings":[)" + slots + "]}", City{});
    ASSERT_TRUE(r.parsed);
    EXPECT_EQ(r.city.buildings.size(), 25u);
    EXPECT_EQ(r.city.buildings[24]->id, 10001);
}

TEST(CityRecord, BadValuesAreRepairedOneByOne) {
    CityRecordResult r = CityRecord::FromJson(
        R"({"exp":1e30,"discover":99999999999,"discoverRebuild":-99999999999,"level":"7","maxLevel":4.9,)"
        R"("timeOfDiscoverUp":"x","timeOfLevelUp":1e300,"spawnLevel":null,)"
        R"("buildings":[{"id":10001,"isUnpacked":1,"type":9},null,7,{"id":"a"}],"BuildingGot":[3,"x",-1]})",
        City{});
    ASSERT_TRUE(r.parsed);
    EXPECT_EQ(r.city.exp, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(r.city.discover, City::BUILDING_GOT_SIZE);  // the last house level without a table
    EXPECT_EQ(r.city.discoverRebuild, 0);  // nothing open yet is a value the game writes
    EXPECT_EQ(r.city.level, 1);
    EXPECT_EQ(r.city.maxLevel, 4);
    EXPECT_EQ(r.city.timeOfDiscoverUp, 0.f);
    EXPECT_EQ(r.city.timeOfLevelUp, 0.f);
    EXPECT_EQ(r.city.spawnLevel, 1);
    EXPECT_EQ(r.city.buildings[0]->id, 10001);
    EXPECT_TRUE(r.city.buildings[0]->isUnpacked);
    EXPECT_EQ(r.city.buildings[0]->type, ChestType::normal);
    for (size_t i : {1u, 2u, 3u}) EXPECT_TRUE(r.city.buildings[i]->IsEmpty()) << i;
    EXPECT_EQ(r.city.BuildingGot, (std::vector<int32_t>{3, 0, 0}));
    EXPECT_GE(r.notes.size(), 8u);
}

TEST(City, RebuildResetsTheBoardAndKeepsDiscoveries) {
    City c = SmallCity();
    c.Rebuild();
    EXPECT_EQ(c.discover, 7);
    EXPECT_EQ(c.timeOfLevelUp, 1.7f);
    EXPECT_EQ(c.rebuildCount, 2);
    EXPECT_EQ(c.discoverRebuild, 1);
    EXPECT_EQ(c.spawnLevel, 1);
    EXPECT_EQ(c.exp, 0);
    EXPECT_EQ(c.mergeCount, 0);
    EXPECT_EQ(c.openNormal, 0);
    for (int i = 0; i < City::SLOT_COUNT; ++i) EXPECT_TRUE(c.IsEmpty(i)) << i;
    EXPECT_EQ(c.BuildingGot, std::vector<int32_t>(50, 0));
}

}  // namespace

namespace {

// Every stored number against its range: what a damaged or hand-edited record holds, what loads.
TEST(CityRecord, EveryMemberIsHeldToItsRange) {
    CityLimits limits;
    limits.lastHouseLevel = 40;
    const struct {
        const char* member;
        const char* stored;
        int64_t loaded;
    } cases[] = {
        {"level", "2147483647", City::kMaxPlayerLevel}, {"level", "0", 1},        {"level", "-5", 1},
        {"maxLevel", "-1", 1},                           {"discover", "41", 40},  {"discover", "0", 1},
        {"discoverRebuild", "2147483647", 40},           {"spawnLevel", "-3", 1}, {"spawnLevel", "99", 40},
        {"rebuildCount", "-1", 0},                       {"rebuildCount", "2000000000", City::kMaxRebuildCount},
        {"rebuildCount", "3", 3},                        {"exp", "-9", 0},        {"buyCount", "-1", 0},
        {"mergeCount", "-2147483648", 0},                {"tapTap", "-1", 0},     {"openNormal", "-1", 0},
        {"openMystery", "-1", 0},                        {"watchVideoCount", "-7", 0},
        {"level", "12", 12},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"buildings":[],")") + c.member + "\":" + c.stored + "}";
        CityRecordResult r = CityRecord::FromJson(text, City{}, limits);
        ASSERT_TRUE(r.parsed && r.isCity) << text;
        const nlohmann::json back = nlohmann::json::parse(CityRecord::ToJson(r.city));
        EXPECT_EQ(back[c.member].get<int64_t>(), c.loaded) << text;
    }
    CityRecordResult minutes =
        CityRecord::FromJson(R"({"buildings":[],"timeOfLevelUp":-4.5,"timeOfDiscoverUp":2.5})", City{});
    EXPECT_EQ(minutes.city.timeOfLevelUp, 0.f);
    EXPECT_EQ(minutes.city.timeOfDiscoverUp, 2.5f);
    CityRecordResult got = CityRecord::FromJson(R"({"buildings":[],"BuildingGot":[)" + Repeat("1", 5000) + "]}", City{});
    EXPECT_EQ(got.city.BuildingGot.size(), static_cast<size_t>(City::BUILDING_GOT_SIZE));
    // Not a city at all: parsed, but no board.
    for (const char* text : {"{}", R"({"buildings":5})", R"({"level":3})"}) {
        EXPECT_FALSE(CityRecord::FromJson(text, City{}).isCity) << text;
    }
}

}  // namespace
