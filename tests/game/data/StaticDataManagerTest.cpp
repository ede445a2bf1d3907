#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/BuildingSData.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"

namespace {

// Feeds tables from memory and collects error lines.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticDataManager::SetTextLoader([this](std::string_view path) -> std::optional<std::string> {
            auto it = files.find(std::string(path));
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        sink = eng::Log::AddSink([this](eng::LogLevel level, std::string_view, std::string_view msg) {
            if (level == eng::LogLevel::Error) errors.emplace_back(msg);
        });
        eng::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        eng::Log::RemoveSink(sink);
        eng::Log::SetStderrEnabled(true);
        StaticDataManager::SetTextLoader(nullptr);
        LanguageSData::SetSystemLanguage("English");
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;
    int sink = 0;
};

const char* kBuildings =
    "id,title,group,icon,coldIcon,level,upgrade,blood,note\n"
    "int,string,string,string,string,int,int,int,string\n"
    "key,name,city,icon,dim,level,next,strength,designer comment\n"
    "7,Guppy,Shanghai,7,c7,1,8,20,first\n"
    "8,\"Tetra, Neon\",Shanghai,8,c8,2,0,40,\n"
    "7,Second Seven,Shanghai,7,c7,1,0,1,dropped\n";

TEST_F(RegistryTest, LoadsBindsByHeaderAndFirstDuplicateWins) {
    files["CSV/building"] = kBuildings;
    StaticDataManager reg;
    const DataDict<BuildingSData>& dict = reg.LoadCSV<BuildingSData>("building");
    ASSERT_EQ(dict.Count(), 2u);
    EXPECT_EQ(dict.Keys(), (std::vector<int32_t>{7, 8}));
    const BuildingSData* b7 = reg.getDictData<BuildingSData>(7);
    ASSERT_NE(b7, nullptr);
    EXPECT_EQ(b7->title, "Guppy");
    EXPECT_EQ(b7->upgrade, 8);
    EXPECT_EQ(b7->coldIcon, "c7");
    EXPECT_EQ(reg.getDictData<BuildingSData>(8)->title, "Tetra, Neon");
    EXPECT_EQ(reg.getDictCount("building"), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("重复的key = 7", 0), 0u);
}

TEST_F(RegistryTest, LookupFailuresLogTheQuotedLinesAndReturnNone) {
    StaticDataManager reg;
    EXPECT_EQ(reg.getDictData<BuildingSData>(1), nullptr);
    files["CSV/building"] = kBuildings;
    reg.LoadCSV<BuildingSData>("building");
    EXPECT_EQ(reg.getDictData<BuildingSData>(99), nullptr);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "找不到表：BuildingSData");
    EXPECT_EQ(errors[2], "找不到表：building中的key：99");
}

TEST_F(RegistryTest, TableErrorsNameTheFile) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"id,level\nint,int\n-,-\n1,x\n", "table \"CSV/building\" row 4 column 2 (level): cannot read \"x\" as int"},
        {"id,level\nint,lvl\n-,-\n1,2\n", "table \"CSV/building\" row 2 column 2 (level): error type:lvl"},
        {"id,level\nint,int\n-,-\n", "table \"CSV/building\": the table has no data rows"},
        {"id,level\nint,int\n-,-\n1,1\n\n2,2\n", "table \"CSV/building\" row 5 column 1 (id): blank row in a table keyed by id"},
        {"id,level\nint,string\n-,-\n1,1\n",
         "table \"CSV/building\" row 4 column 2 (level): the column's type does not match the field level"},
    };
    for (const Case& c : cases) {
        files["CSV/building"] = c.text;
        StaticDataManager reg;
        try {
            reg.LoadCSV<BuildingSData>("building");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const CSV::TableLoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    StaticDataManager reg;
    EXPECT_THROW(reg.LoadCSV<BuildingSData>("missing"), CSV::TableLoadError);
}

TEST_F(RegistryTest, TrailingBlankLinesAreNotRows) {
    files["CSV/building"] = "id,level\r\nint,int\r\n-,-\r\n1,1\r\n\r\n";
    StaticDataManager reg;
    EXPECT_EQ(reg.LoadCSV<BuildingSData>("building").Count(), 1u);
}

TEST_F(RegistryTest, SecondTableOfOneNameOrTypeIsAnError) {
    files["CSV/building"] = kBuildings;
    files["CSV/building2"] = kBuildings;
    StaticDataManager reg;
    reg.LoadCSV<BuildingSData>("building");
    EXPECT_THROW(reg.LoadCSV<BuildingSData>("building2"), CSV::TableLoadError);
    EXPECT_FALSE(reg.Init()) << "a registry initialises once";
}

TEST_F(RegistryTest, TranslationTableIsKeyedByPositionAndFollowsTheLanguage) {
    files["CSV/Launguage"] =
        "en,de,es,fr,id,jp,kr,pt,ru,th,twhk,vi\n"
        "string,string,string,string,string,string,string,string,string,string,string,string\n"
        "-,-,-,-,-,-,-,-,-,-,-,-\n"
        "Guppy,Guppy-de,,Guppy-fr,,,,,,,,\n"
        "Koi,Koi-de,,,,,,,,,,\n";
    StaticDataManager reg;
    EXPECT_EQ(reg.getDictDataByStr("Guppy"), std::nullopt);
    EXPECT_EQ(errors.back(), "找不到表：LanguageSData");
    // A label never goes blank for want of the table: it shows its English text.
    const StaticDataManager* previousMain = StaticDataManager::Main();
    StaticDataManager::SetMain(&reg);
    EXPECT_EQ(StaticDataManager::TranslateTitle("Guppy"), "Guppy");
    StaticDataManager::SetMain(previousMain);
    const auto& dict = reg.LoadCSV<LanguageSData>("Launguage");
    EXPECT_EQ(dict.Keys(), (std::vector<int32_t>{0, 1}));
    LanguageSData::SetSystemLanguage("French");
    EXPECT_EQ(reg.getDictDataByStr("Guppy"), "Guppy-fr");
    EXPECT_EQ(reg.getDictDataByStr("Koi"), "Koi") << "an empty cell falls back to English";
    EXPECT_EQ(reg.getDictDataByStr("Whale Shark"), "Whale Shark");
    LanguageSData::SetSystemLanguage("Chinese");
    EXPECT_EQ(reg.getDictDataByStr("Guppy"), "Guppy");
}

// Code fills templates with numbers and puts the English result on a label; the label still reads the
// player's language, numbers carried over in the language's own order.
TEST_F(RegistryTest, FilledTemplatesTranslateWithTheirNumbers) {
    files["CSV/Launguage"] =
        "en,de,es,fr,id,jp,kr,pt,ru,th,twhk,vi\n"
        "string,string,string,string,string,string,string,string,string,string,string,string\n"
        "-,-,-,-,-,-,-,-,-,-,-,-\n"
        "Merge fish {0} times,,,,,,,,Объедините рыб (раз): {0},,,\n"
        "{0}h {1}m,,,,,,,,{0} ч {1} мин,,,\n"
        "{0}/s,,,,,,,,{0}/с,,,\n"
        "{0} Money,,,,,,,,Деньги: {0},,,\n"
        "{0}/{1},,,,,,,,{0} из {1},,,\n"
        "Welcome back!,,,,,,,,С возвращением!,,,\n";
    StaticDataManager reg;
    reg.LoadCSV<LanguageSData>("Launguage");
    const StaticDataManager* previousMain = StaticDataManager::Main();
    StaticDataManager::SetMain(&reg);
    LanguageSData::SetSystemLanguage("Russian");
    const std::pair<const char*, const char*> cases[] = {
        {"Merge fish 5 times", "Объедините рыб (раз): 5"},
        {"5h 53m", "5 ч 53 мин"},
        {"16.8K/s", "16.8K/с"},
        {"16800 Money", "Деньги: 16800"},
        {"Welcome back!", "С возвращением!"},
        // Only numbers fill a hole, and a template needs words: these stay as they are.
        {"Merge fish many times", "Merge fish many times"},
        {"3/10", "3/10"},
        {"5h 53", "5h 53"},
        {"Merge fish 5 times!", "Merge fish 5 times!"},
    };
    for (const auto& [english, shown] : cases) EXPECT_EQ(StaticDataManager::TranslateTitle(english), shown) << english;
    EXPECT_EQ(reg.getDictDataByStr("Merge fish 5 times"), "Merge fish 5 times") << "the lookup itself is exact";
    LanguageSData::SetSystemLanguage("Chinese");
    EXPECT_EQ(StaticDataManager::TranslateTitle("5h 53m"), "5h 53m");
    StaticDataManager::SetMain(previousMain);
}

}  // namespace
