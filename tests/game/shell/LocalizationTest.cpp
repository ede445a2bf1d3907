// The shipped language table, the choice of language and the shared texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"
#include "game/shell/LanguageSelect.h"
#include "game/shell/TextConst.h"

namespace {

// Puts a scripted device in place for one test and the desktop device back afterwards.
class DeviceLocale {
public:
    explicit DeviceLocale(const char* language) {
        auto device = std::make_unique<eng::FakeDevice>();
        device->language = language;
        eng::SetDevice(std::move(device));
    }
    ~DeviceLocale() { eng::SetDevice(nullptr); }
};

// Clears the force and the setting around each test so the order of tests does not matter.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        PersistenDataHelper::DeleteKey(LanguageSelect::PREF_KEY);
        LanguageSelect::SetForcedLanguage("");
        LanguageSData::SetSystemLanguage("English");
    }
};

// The "{0}"-style holes of a text ("{1:00}" included), as a multiset so order does not matter.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        size_t i = open + 1;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == open + 1) continue;
        const size_t close = text.find('}', i);
        if (close == std::string::npos || (text[i] != '}' && text[i] != ':')) continue;
        found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

}  // namespace

TEST(LanguageTable, EveryRowHasAllTwelveLanguagesAndKeepsThePlaceholders) {
    StaticDataManager registry;
    const DataDict<LanguageSData>& table = registry.LoadCSV<LanguageSData>("Launguage");
    ASSERT_GT(table.Count(), 0u);

    std::set<std::string> seen;
    for (int32_t key = 0; key < static_cast<int32_t>(table.Count()); ++key) {
        const LanguageSData* row = table.Find(key);
        ASSERT_NE(row, nullptr) << "row " << key;
        const std::pair<const char*, const std::string*> cells[] = {
            {"de", &row->de}, {"es", &row->es}, {"fr", &row->fr}, {"id", &row->id},
            {"jp", &row->jp}, {"kr", &row->kr}, {"pt", &row->pt}, {"ru", &row->ru},
            {"th", &row->th}, {"twhk", &row->twhk}, {"vi", &row->vi},
        };
        ASSERT_FALSE(row->en.empty()) << "row " << key;
        EXPECT_TRUE(seen.insert(row->en).second) << "the English text appears twice: " << row->en;
        const auto expected = Placeholders(row->en);
        for (const auto& [column, text] : cells) {
            EXPECT_FALSE(text->empty()) << column << " is empty for: " << row->en;
            EXPECT_EQ(Placeholders(*text), expected) << column << " changes the placeholders of: " << row->en;
            // The reader keeps quotes inside a cell, so a stray one means a cell was split wrongly.
            EXPECT_EQ(text->find('"'), std::string::npos) << column << " holds a quote: " << row->en;
        }
    }
}

// Every text the other tables hand to the translation lookup, or show as a title, has a row.
TEST(LanguageTable, EveryShownTitleOfTheShippedTablesHasARow) {
    StaticDataManager registry;
    const DataDict<LanguageSData>& table = registry.LoadCSV<LanguageSData>("Launguage");
    std::set<std::string> english;
    for (const LanguageSData* row : table.Rows()) english.insert(row->en);

    const std::pair<const char*, const char*> columns[] = {
        {"building", "title"},         {"task", "title"},       {"achievement", "title"},
        {"quest", "title"},            {"buff", "title"},       {"item", "name"},
        {"postcard", "title"},         {"postcardGroup", "title"}, {"level_turntable", "reward_text"},
        {"guardshusi_turntable", "reward_text"},
    };
    for (const auto& [tableName, column] : columns) {
        const CSV::Content content = registry.LoadCSV(std::string("CSV/") + tableName);
        ASSERT_GT(content.Length(), 0u) << tableName;
        const std::vector<std::string> headers = content.Item(0).GetHeaders();
        const auto at = std::find(headers.begin(), headers.end(), column);
        ASSERT_NE(at, headers.end()) << tableName << " has no column " << column;
        const size_t index = static_cast<size_t>(at - headers.begin());
        for (size_t r = 0; r < content.Length(); ++r) {
            const std::string* text = content.Item(r).Item(index).As<std::string>();
            ASSERT_NE(text, nullptr) << tableName << " row " << r;
            EXPECT_TRUE(english.count(*text)) << tableName << "." << column << " has no translation: " << *text;
        }
    }
}

TEST_F(LanguageTest, ShippedTableTranslatesSharedTextsAndKeepsLineBreaks) {
    StaticDataManager registry;
    registry.LoadCSV<LanguageSData>("Launguage");

    LanguageSData::SetSystemLanguage("German");
    EXPECT_EQ(registry.getDictDataByStr("Level: {0}"), "Stufe: {0}");
    EXPECT_EQ(registry.getDictDataByStr("Free"), "Gratis");
    // A quoted cell with a comma and one with a line break come through whole.
    EXPECT_EQ(registry.getDictDataByStr(std::string(TextConst::VIDEO_NOT_READY)),
              "Das Video ist leider noch nicht bereit. Bitte versuche es später noch einmal.");
    EXPECT_EQ(registry.getDictDataByStr("Oops, this item is temporarily out of \nstock. Please check back for updates."),
              "Hoppla, dieser Artikel ist vorübergehend \nnicht vorrätig. Schau später wieder vorbei.");
    EXPECT_EQ(registry.getDictDataByStr("not in the table"), "not in the table");

    // A device set to Chinese reads the English column.
    LanguageSData::SetSystemLanguage("Chinese");
    EXPECT_EQ(registry.getDictDataByStr("Free"), "Free");
}

TEST(LanguageChoice, LocaleToColumn) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* column;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French, "fr"},
        {"de_AT", SystemLanguage::German, "de"},
        {"id_ID.UTF-8", SystemLanguage::Indonesian, "id"},
        {"in_ID", SystemLanguage::Indonesian, "id"},
        {"ja_JP.UTF-8", SystemLanguage::Japanese, "jp"},
        {"ko_KR.eucKR", SystemLanguage::Korean, "kr"},
        {"pt_BR", SystemLanguage::Portuguese, "pt"},
        {"ru_RU.KOI8-R", SystemLanguage::Russian, "ru"},
        {"es-MX", SystemLanguage::Spanish, "es"},
        {"th_TH", SystemLanguage::Thai, "th"},
        {"vi_VN", SystemLanguage::Vietnamese, "vi"},
        {"en_GB.UTF-8", SystemLanguage::English, "en"},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "en"},
        {"zh", SystemLanguage::Chinese, "en"},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "twhk"},
        {"zh_HK", SystemLanguage::ChineseTraditional, "twhk"},
        {"zh-Hant-MO", SystemLanguage::ChineseTraditional, "twhk"},
        {"sr_RS@latin", SystemLanguage::Unknown, "en"},
        {"it_IT", SystemLanguage::Unknown, "en"},
        {"C", SystemLanguage::Unknown, "en"},
        {"", SystemLanguage::Unknown, "en"},
    };
    for (const Case& c : cases) {
        const SystemLanguage language = LanguageSelect::FromLocale(c.locale);
        EXPECT_EQ(language, c.language) << c.locale;
        EXPECT_EQ(LanguageSelect::ColumnOf(language), c.column) << c.locale;
    }
}

TEST_F(LanguageTest, DeviceLanguageChoosesTheColumn) {
    {
        DeviceLocale device("ja_JP");
        EXPECT_EQ(LanguageSelect::DeviceLanguage(), SystemLanguage::Japanese);
        EXPECT_EQ(LanguageSelect::Apply(), "jp");
    }
    {
        DeviceLocale device("zh_CN");
        EXPECT_EQ(LanguageSelect::Apply(), "en");
    }
    {
        DeviceLocale device("it_IT");
        EXPECT_EQ(LanguageSelect::Apply(), "en");
    }
}

TEST_F(LanguageTest, CommandLineBeatsSettingBeatsDevice) {
    DeviceLocale device("fr_FR");
    EXPECT_EQ(LanguageSelect::Apply(), "fr");

    EXPECT_TRUE(LanguageSelect::SetPreferredLanguage("kr"));
    EXPECT_EQ(LanguageSelect::PreferredLanguage(), "kr");
    EXPECT_EQ(LanguageSData::CurrentColumn(), "kr");

    EXPECT_TRUE(LanguageSelect::SetForcedLanguage("vi"));
    EXPECT_EQ(LanguageSData::CurrentColumn(), "vi");
    EXPECT_EQ(LanguageSelect::Current(), SystemLanguage::Vietnamese);

    // A bad code changes nothing.
    EXPECT_FALSE(LanguageSelect::SetForcedLanguage("klingon"));
    EXPECT_EQ(LanguageSData::CurrentColumn(), "vi");
    EXPECT_FALSE(LanguageSelect::SetPreferredLanguage("xx"));
    EXPECT_EQ(LanguageSelect::PreferredLanguage(), "kr");

    LanguageSelect::SetForcedLanguage("");
    EXPECT_EQ(LanguageSData::CurrentColumn(), "kr");
    LanguageSelect::SetPreferredLanguage("");
    EXPECT_FALSE(PersistenDataHelper::HasKey(LanguageSelect::PREF_KEY));
    EXPECT_EQ(LanguageSData::CurrentColumn(), "fr");
}

TEST_F(LanguageTest, StoredGarbageFallsBackToTheDevice) {
    DeviceLocale device("th_TH");
    PersistenDataHelper::SetString(LanguageSelect::PREF_KEY, "not a language");
    EXPECT_EQ(LanguageSelect::Apply(), "th");
}

TEST(LanguageChoice, FindsTheLangArgument) {
    const char* spaced[] = {"finmerry", "--headless", "--lang", "de"};
    EXPECT_EQ(LanguageSelect::FindLangArgument(4, spaced), "de");
    const char* joined[] = {"finmerry", "--lang=pt_BR"};
    EXPECT_EQ(LanguageSelect::FindLangArgument(2, joined), "pt_BR");
    const char* dangling[] = {"finmerry", "--lang"};
    EXPECT_EQ(LanguageSelect::FindLangArgument(2, dangling), std::nullopt);
    const char* none[] = {"finmerry", "--data-dir", "/tmp/x"};
    EXPECT_EQ(LanguageSelect::FindLangArgument(3, none), std::nullopt);
}

TEST_F(LanguageTest, FeedbackMail) {
    EXPECT_EQ(TextConst::GetFeedbackSubject(), "【Finmerry Android】Feedback");

    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const int64_t ms = 1591925405000;  // 2020-06-12 01:30:05 UTC
    EXPECT_EQ(TextConst::FormatLocalTimestamp(ms), "2020-06-12T09:30:05+08:00");
    // The support team reads the mail: the body stays English on a German device too.
    StaticDataManager registry;
    registry.LoadCSV<LanguageSData>("Launguage");
    const StaticDataManager* previousMain = StaticDataManager::Main();
    StaticDataManager::SetMain(&registry);
    LanguageSData::SetSystemLanguage("German");
    ASSERT_EQ(StaticDataManager::TranslateTitle("Free"), "Gratis");
    const std::string body = TextConst::GetFeedbackBody("1.2.3", ms);
    StaticDataManager::SetMain(previousMain);
    EXPECT_EQ(body,
              "You can describe your issues or share your ideas with us. And we collect the following data to help "
              "us solve the issue for you more quickly（Token: not support this platform.，Version: 1.2.3, "
              "Timestamp: 2020-06-12T09:30:05+08:00).\n");
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    EXPECT_EQ(TextConst::FormatLocalTimestamp(ms), "2020-06-11T22:30:05-03:00");
    unsetenv("TZ");
    tzset();
}
