#include "game/core/NumberUtils.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/CodeTexts.h"
#include "game/data/DataChecker.h"
#include "game/data/GameDataHooks.h"
#include "game/data/ItemManager.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataExtensions.h"

namespace {

// Shipped tables, with some replaced by small fixtures.
class KelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::SetRoot(FINMERRY_ASSET_DIR);
        StaticDataManager::SetTextLoader([this](std::string_view path) -> std::optional<std::string> {
            auto it = overrides.find(std::string(path));
            if (it != overrides.end()) return it->second;
            return eng::Resources::LoadText(path);
        });
        eng::Log::SetStderrLevel(eng::LogLevel::Error);
    }
    void TearDown() override {
        StaticDataManager::SetTextLoader(nullptr);
        GameDataHooks::Get() = GameDataHooks{};
        eng::Log::SetStderrLevel(eng::LogLevel::Info);
    }
    std::map<std::string, std::string> overrides;
};

// The shipped tables and art, and every text and resource path the game's code names.
TEST_F(KelpTest, ShippedTablesPassTheChecker) {
    const std::string repo = std::string(FINMERRY_ASSET_DIR) + "/..";
    DataCheckOptions options;
    options.requireArt = true;
    options.code = CodeTexts::Scan({repo + "/game", repo + "/app"}, repo);
    EXPECT_GT(options.code.texts.size(), 10u) << "the scan found the code's texts";
    EXPECT_GT(options.code.paths.size(), 10u) << "the scan found the code's pictures and sounds";
    DataCheckResult r = DataChecker::Run(options);
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    for (const auto& w : r.warnings) ADD_FAILURE() << "warning: " << w;
    KelpStaticDataManager data;
    EXPECT_EQ(data.getDictCount("building"), 80u);
    EXPECT_EQ(data.getDictData<BuildingSData>(10040)->upgrade, 0);
    EXPECT_EQ(data.getDictData<BuildingSData>(20001)->group, "Guangzhou");
}

TEST_F(KelpTest, MysteryGroupsKeepKeyOrderAndSortByWeight) {
    overrides["CSV/mystery"] =
        "id,level_min,level_max,kelp_level,weights\nint,int,int,int,int\n-,-,-,-,-\n"
        "1,5,10,1,30\n2,0,5,1,7\n3,5,10,2,10\n";
    overrides["CSV/level_turntable"] =
        "id,type,reward_text,reward_type,reward_count,icon,weights\nint,int,string,int,string,string,int\n-,-,-,-,-,-,-\n"
        "1,2,x{0},1,1,a,5\n2,1,x{0},1,1,a,9\n3,2,x{0},1,1,a,1\n";
    KelpStaticDataManager data;
    std::vector<std::string> keys;
    for (const auto& [k, g] : data.MysteryRewardDatasDic) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"5_10", "0_5"}));
    const WrapMysteryRewards* g = data.MysteryRewardDatasDic.Find("5_10");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->allWeights, 40);
    ASSERT_EQ(g->mysteryRewardSDatas.size(), 2u);
    EXPECT_EQ(g->mysteryRewardSDatas[0]->weights, 10);
    keys.clear();
    for (const auto& [k, w] : data.SpinWheelDatasDic) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(data.SpinWheelDatasDic.Find("2")->spinWheelDatas[0]->id, 3);
    EXPECT_EQ(data.SpinWheelDatasDic.Find("2")->allWeights, 6);
    EXPECT_GT(data.WrapGuardSushiSpinWheelData.allWeights, 0);
}

TEST_F(KelpTest, GuardSushiInfoClampsDrawsAndReadsTheCitysBlood) {
    overrides["CSV/guardshusi_sushilevel"] =
        "id,max_sushi_level_min,max_sushi_level_max,level,speed,weights\nint,int,int,int,int,int\n-,-,-,-,-,-\n"
        "1,6,10,2,10,3\n2,6,10,3,15,5\n3,10,999,5,20,1\n";
    KelpStaticDataManager data;
    std::vector<std::pair<int, int>> asked;
    int next = 4;
    GameDataHooks::Get().randomRange = [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return next;
    };
    GameDataHooks::Get().currentCityName = [] { return std::string("Guangzhou"); };
    GuardSushiInfo info = data.GetGuardSushiInfo(3);
    EXPECT_EQ(info.originLevel, 6);
    EXPECT_EQ(asked.back(), (std::pair<int, int>{1, 8}));
    EXPECT_EQ(info.level, 3) << "draw 4 passes the first row's 3";
    EXPECT_EQ(info.speed, 15);
    EXPECT_EQ(info.blood, data.getDictData<BuildingSData>(20003)->blood);
    next = 1;
    GameDataHooks::Get().currentCityName = [] { return std::string("Shanghai"); };
    info = data.GetGuardSushiInfo(5000);
    EXPECT_EQ(info.originLevel, 998);
    EXPECT_EQ(info.level, 5);
    EXPECT_EQ(info.blood, data.getDictData<BuildingSData>(10005)->blood);
}

TEST_F(KelpTest, GuardSushiInfoWithoutACoveringGroupTakesTheNearestOne) {
    overrides["CSV/guardshusi_sushilevel"] =
        "id,max_sushi_level_min,max_sushi_level_max,level,speed,weights\nint,int,int,int,int,int\n-,-,-,-,-,-\n"
        "1,6,10,2,10,3\n2,20,30,7,20,1\n";
    KelpStaticDataManager data;
    GameDataHooks::Get().randomRange = [](int lo, int) { return lo; };
    GameDataHooks::Get().currentCityName = [] { return std::string("Shanghai"); };
    struct Case {
        int32_t level;
        int32_t enemy;
    } cases[] = {{12, 2}, {17, 7}, {500, 7}, {3, 2}};
    for (const Case& c : cases) EXPECT_EQ(data.GetGuardSushiInfo(c.level).level, c.enemy) << c.level;
}

TEST_F(KelpTest, CheckerCatchesBrokenRules) {
    struct Case {
        const char* table;
        std::string text;
        std::string error;
    };
    const std::string header = "id,title,group,icon,coldIcon,level,upgrade,blood\nint,string,string,string,string,int,int,int\n-\n";
    std::string building = header;
    for (int c = 0; c < 2; ++c) {
        for (int l = 1; l <= 40; ++l) {
            const int id = (c + 1) * 10000 + l;
            building += std::to_string(id) + ",Guppy," + (c ? "Guangzhou" : "Shanghai") + "," + std::to_string(id) +
                        ",c" + std::to_string(id) + "," + std::to_string(l) + "," +
                        std::to_string(l == 40 || id == 10012 ? 0 : id + 1) + ",10\n";
        }
    }
    const Case cases[] = {
        {"CSV/building", building, "building 10012: upgrade is 0, expected 10013"},
        {"CSV/mystery", "id,level_min,level_max,kelp_level,weights\nint,int,int,int,int\n-\n1,0,5,1,10\n2,6,100,1,10\n",
         "mystery: no weighted band covers level 5"},
        {"CSV/quest", "id,title,type,icon,reward,target,next\nint,string,string,string,int,int,int\n-\n2,a,AD,q,1,1,3\n",
         "quest: quest 1 is missing"},
        {"CSV/task", "id,title,type,icon,reward,target\nint,string,string,string,int,int\n-\n1,Watch {0} videos,Dance,t,1,1\n",
         "task 1: unknown type Dance"},
        {"CSV/postcard", "id,title,city,group,icon,level\nint,string,string,int,string,int\n-\n101,a,Shanghai,1,p,1\n",
         "postcardGroup 1: 1 cards, the handbook row has 4 cells"},
        {"CSV/abtest",
         "name,div,key,do_exp_in_andoid,do_exp_in_ios,default_andriod_exp_group,default_ios_exp_group,default_editor_exp_group,group_count,group1,group2,group3,group4,group5\n"
         "string,string,string,int,int,int,int,int,int,string,string,string,string,string\n-\nA,DIV_A,K,0,0,0,0,0,2,0-off,on,,,\n",
         "abtest DIV_A: group2 \"on\" is not <value>-<label>"},
        {"CSV/Launguage",
         "en,de,es,fr,id,jp,kr,pt,ru,th,twhk,vi\nstring,string,string,string,string,string,string,string,string,string,string,string\n-\n"
         "我知道了,Verstanden,Entendido,Compris,Mengerti,わかった,알겠어요,Entendi,Понятно,เข้าใจแล้ว,我知道了,Đã hiểu\n",
         "Launguage: the English text \"我知道了\" is not in English"},
    };
    for (const Case& c : cases) {
        overrides.clear();
        overrides[c.table] = c.text;
        DataCheckResult r = DataChecker::Run();
        EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), c.error), r.errors.end()) << c.table << ": " << c.error;
    }
}

TEST_F(KelpTest, CheckerReportsAMissingTranslationAndMissingArtOnlyWhenAsked) {
    overrides["CSV/item"] = "id,name\nint,string\n-\n1,x{0}\n2,x{0}\n3,x{0}\n4,x{0}\n5,x{0}\n6,x{0}\n7,Untranslated {0} thing\n";
    DataCheckResult r = DataChecker::Run();
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), "Launguage: no row for \"Untranslated {0} thing\""), r.errors.end());
    eng::Resources::SetRoot(std::string(FINMERRY_TEST_OUTPUT) + "/no-art");
    StaticDataManager::SetTextLoader([](std::string_view path) -> std::optional<std::string> {
        auto saved = eng::Resources::Root();
        eng::Resources::SetRoot(FINMERRY_ASSET_DIR);
        auto t = eng::Resources::LoadText(path);
        eng::Resources::SetRoot(saved);
        return t;
    });
    DataCheckResult relaxed = DataChecker::Run();
    DataCheckResult strict = DataChecker::Run(DataCheckOptions{true});
    auto has = [](const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); };
    EXPECT_TRUE(has(relaxed.warnings, "missing picture Sprites/Buildings/10001"));
    EXPECT_FALSE(std::any_of(relaxed.errors.begin(), relaxed.errors.end(),
                             [](const std::string& e) { return e.rfind("missing picture", 0) == 0; }));
    EXPECT_TRUE(has(strict.errors, "missing picture Sprites/Buildings/10001"));
}

TEST_F(KelpTest, CheckerCatchesCodeTextsWithoutARowAndMissingResources) {
    const char* source = R"src(
        // ShellUi::Label(panel, "Title", "Commented out", {}, {});
        ShellUi::Label(panel, "Title", "Settings", {400, 80}, {0, -430}, 44);
        ShellUi::Button(panel, "GoBtn", "Sprites/UI/button_blue", {400, 76}, {0, 100},
                        "Go fishing" " now", 28);
        ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
        links.ShowNotice("Tank, \"full\"", TextConst::VIDEO_NOT_READY_TITLE);
        label->SetText(StringFormat(StaticDataManager::TranslateTitle("Version:{0}"), name));
        ShellUi::Label(row, "Label", label, {260, 70}, {-40, 0}, 32);
        play("Audio/no_such_sound"); icon("Sprites/Items/item_" + id); bg("Sprites/UI/no_such_picture");
    )src";
    CodeReferences refs;
    CodeTexts::ScanSource(source, "game/x.cpp", refs);
    std::vector<std::string> texts;
    for (const CodeReference& r : refs.texts) texts.push_back(r.text + " @" + r.where);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Go fishing now @game/x.cpp:4", "Settings @game/x.cpp:3",
                                               "Tank, \"full\" @game/x.cpp:7", "Version:{0} @game/x.cpp:8"}));
    std::vector<std::string> paths;
    for (const CodeReference& r : refs.paths) paths.push_back(r.text);
    EXPECT_EQ(paths, (std::vector<std::string>{"Sprites/UI/button_blue", "Sprites/UI/button_close", "Audio/no_such_sound",
                                               "Sprites/UI/no_such_picture"}));

    DataCheckOptions options;
    options.requireArt = true;
    options.code = refs;
    DataCheckResult r = DataChecker::Run(options);
    auto has = [&](const std::string& s) { return std::find(r.errors.begin(), r.errors.end(), s) != r.errors.end(); };
    EXPECT_TRUE(has("Launguage: no row for \"Go fishing now\", shown by game/x.cpp:4"));
    EXPECT_TRUE(has("Launguage: no row for \"Tank, \"full\"\", shown by game/x.cpp:7"));
    EXPECT_FALSE(has("Launguage: no row for \"Settings\", shown by game/x.cpp:3"));
    EXPECT_TRUE(has("missing sound Audio/no_such_sound, named by game/x.cpp:10"));
    EXPECT_TRUE(has("missing picture Sprites/UI/no_such_picture, named by game/x.cpp:10"));
    EXPECT_EQ(r.errors.size(), 4u) << "only the faults above";
}

TEST(StaticDataExtensionsTest, ProductionAndPriceFollowTheFloatFormulas) {
    struct Case {
        int level;
        int64_t production;
        int64_t price;
    };
    const Case cases[] = {
        {1, 5, 600}, {2, 10, 1680}, {3, 20, 4707}, {10, 2571, 6368848},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StaticDataExtensions::ProductionOfLevel(c.level), c.production) << c.level;
        EXPECT_EQ(StaticDataExtensions::BasePriceOfLevel(c.level), c.price) << c.level;
    }
    EXPECT_EQ(StaticDataExtensions::ProductionOfLevel(31), SaturatingFloatToInt64(5.0f * 1089964032.0f));
    EXPECT_NEAR(static_cast<double>(StaticDataExtensions::BasePriceOfLevel(31)), 1.577e16, 1e13);
    EXPECT_EQ(StaticDataExtensions::BasePriceOfLevel(1000), INT64_MAX) << "saturates instead of wrapping";
    EXPECT_EQ(SaturatingFloatToInt64(-2.9f), -2);
}

TEST(StaticDataExtensionsTest, TitlesAndDescriptions) {
    BuffSData buff;
    buff.title = "Income +{0}%";
    buff.effect = 0.15f;
    EXPECT_EQ(StaticDataExtensions::GetBuffDescription(buff), "Income +15%");
    EXPECT_EQ(StaticDataExtensions::GetBuffType(buff), std::nullopt);
    buff.buffType = "DoubleCrit";
    EXPECT_EQ(StaticDataExtensions::GetBuffType(buff), BuffType::DoubleCrit);
    QuestSData q;
    q.title = "Merge {0} times";
    q.target = 12;
    q.reward = 3;
    EXPECT_EQ(StaticDataExtensions::GetQuestTitle(q), "Merge 12 times");
    GameDataHooks::Get().income = [] { return int64_t{50}; };
    EXPECT_EQ(StaticDataExtensions::GetQuestReward(q, 0), 150) << "falls back to the city income";
    EXPECT_EQ(StaticDataExtensions::GetQuestReward(q, 7), 21);
    GameDataHooks::Get() = GameDataHooks{};
}

TEST_F(KelpTest, ItemDescriptionAddsTheIncomeLineForProductionRewards) {
    KelpStaticDataManager data;
    ItemManager::Instance().itemsDic = data.getDict<ItemSData>();
    GameDataHooks::Get().income = [] { return int64_t{100}; };
    GameDataHooks::Get().formatCoins = [](int64_t v) { return "<" + std::to_string(v) + ">"; };
    const std::string desc = ItemManager::Instance().GetItemDesc(6, 2);
    EXPECT_EQ(desc.substr(desc.find('\n')), "\n<12000>金钱");
    EXPECT_EQ(ItemManager::Instance().GetItemDesc(2, 3), "Mystery Box x3");
    ItemManager::Instance().itemsDic = nullptr;
}

}  // namespace
