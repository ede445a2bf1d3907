#include "game/services/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "TestSupport.h"

namespace {

struct CapturedLog {
    CapturedLog() {
        id = eng::Log::AddSink([this](eng::LogLevel, std::string_view tag, std::string_view message) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    ~CapturedLog() { eng::Log::RemoveSink(id); }
    std::string All() {
        std::lock_guard<std::mutex> lock(mutex);
        std::string out;
        for (auto& l : lines) out += l + "\n";
        return out;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    int id = 0;
};

std::string WriteFile(const std::string& dir, const std::string& text) {
    std::string path = dir + "/settings.ini";
    std::ofstream(path) << text;
    return path;
}

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::ResetToDefaults(); }
};

TEST_F(SettingsTest, ReadsValuesAndKeepsDefaultsForBadLinesWithoutLoggingSecrets) {
    const std::string secretKey = std::string(40, 'K') + "-_" + std::string(44, 'z');
    std::string dir = FreshTestDir("settings_bad_lines");
    std::string path = WriteFile(dir,
                                 "# deployment values\n"
                                 "sdk_key = " + secretKey + "\n"
                                 "aes_key=0123456789abcdef\n"
                                 "\n"
                                 "ad_unit_reward_1 = NOT-HEX\n"          // line 5: bad value
                                 "this line has no equals sign\n"        // line 6
                                 "sk_live_pasted_secret = 1\n"           // line 7: unknown, named by number
                                 "backend_url = http://plain.example\n"  // line 8: must be https
                                 "ad_space_base = 2000000\n"
                                 "feedback_address = help@example.com?cc=x\n"  // line 10: would add headers
                                 "backend_url = https://user:pass@backend.example\n"  // line 11: credentials
                                 "ad_space_base = 3000000\n");  // line 12: set again, the last line wins
    CapturedLog log;
    EXPECT_FALSE(Settings::LoadFile(path));

    EXPECT_EQ(Settings::Get(SettingsKey::SdkKey), secretKey);
    EXPECT_EQ(Settings::Get(SettingsKey::AesKey), "0123456789abcdef");
    EXPECT_EQ(Settings::Get(SettingsKey::AdSpaceBase), "3000000");
    EXPECT_EQ(Settings::Get(SettingsKey::AdUnitReward1), "00000000000000a1");  // default kept
    EXPECT_EQ(Settings::Get(SettingsKey::BackendUrl), "");
    EXPECT_EQ(Settings::Get(SettingsKey::FeedbackAddress), "");

    const std::string text = log.All();
    for (const char* where : {"line 5:", "line 6:", "line 7:", "line 8:", "line 10:", "line 11:",
                              "line 12: ad_space_base is set again (line 9)"}) {
        EXPECT_NE(text.find(where), std::string::npos) << where << "\n" << text;
    }
    EXPECT_EQ(text.find(secretKey), std::string::npos);
    EXPECT_EQ(text.find("sk_live_pasted_secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(text.find("user:pass"), std::string::npos);
    EXPECT_NE(text.find("sdk_key (length 86)"), std::string::npos) << text;
}

// A deployment without a backend answers A/B switches in the file, by the names --ab takes; a name that
// is no switch or an answer that is no number is logged by its line and left out.
TEST_F(SettingsTest, ABSwitchLinesAnswerKnownSwitchesOnly) {
    std::string dir = FreshTestDir("settings_ab");
    std::string path = WriteFile(dir,
                                 "ab.HasGuardSushiGame = true\n"
                                 "ab.GetNoSlotTipsType = 2\n"
                                 "ab.NoSuchSwitch = 1\n"            // line 3
                                 "ab.HasRebuild = sometimes\n"      // line 4
                                 "ab.GetNoSlotTipsType = 1\n");     // the last answer counts
    CapturedLog log;
    EXPECT_FALSE(Settings::LoadFile(path));
    EXPECT_EQ(Settings::AbAnswers(),
              (std::vector<std::pair<std::string, int32_t>>{{"HasGuardSushiGame", 1}, {"GetNoSlotTipsType", 1}}));
    const std::string text = log.All();
    EXPECT_NE(text.find("line 3: no A/B switch NoSuchSwitch"), std::string::npos) << text;
    EXPECT_NE(text.find("line 4:"), std::string::npos) << text;
    EXPECT_TRUE(Settings::LoadFile(dir + "/absent.ini"));
    EXPECT_TRUE(Settings::AbAnswers().empty());
}

TEST_F(SettingsTest, MissingFileGivesDefaultsAndReloadForgetsEarlierValues) {
    std::string dir = FreshTestDir("settings_missing");
    ASSERT_TRUE(Settings::Set(SettingsKey::AesIv, "fedcba9876543210"));
    EXPECT_TRUE(Settings::LoadFile(dir + "/absent.ini"));
    EXPECT_EQ(Settings::Get(SettingsKey::AesIv), "");
    EXPECT_TRUE(Settings::GetBool(SettingsKey::TestAdAvailable));
    EXPECT_EQ(Settings::GetInt(SettingsKey::TestAdCountdownSeconds), 5);
    EXPECT_EQ(Settings::Get("unknown"), "");
    EXPECT_FALSE(Settings::Set("unknown", "x"));
    EXPECT_FALSE(Settings::Set(SettingsKey::AesIv, "short"));
}

// The example shipped beside the docs reads without a complaint, sets only defaults, and names every key.
TEST_F(SettingsTest, TheShippedExampleNamesEveryKeyAndHoldsTheDefaults) {
    const std::string path = std::string(FINMERRY_ASSET_DIR) + "/../docs/settings.example.ini";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    CapturedLog log;
    EXPECT_TRUE(Settings::LoadFile(path)) << log.All();
    std::vector<std::string> keys = Settings::Keys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        EXPECT_TRUE(std::regex_search(text.str(), std::regex("(^|\\n)(# )?" + key + " =")))
            << key << " is not in the example";
        const std::string value = Settings::Get(key);
        Settings::ResetToDefaults();
        EXPECT_EQ(value, Settings::Get(key)) << key << " differs from its default";
        Settings::LoadFile(path);
    }
}

TEST_F(SettingsTest, PathComesFromTheFlagThenTheEnvironment) {
    char prog[] = "finmerry";
    char flag[] = "--settings";
    char file[] = "/tmp/a.ini";
    char joined[] = "--settings=/tmp/b.ini";
    char* withFlag[] = {prog, flag, file};
    char* withJoined[] = {prog, joined};
    char* bare[] = {prog};

    setenv("FINMERRY_SETTINGS", "/tmp/env.ini", 1);
    EXPECT_EQ(Settings::ResolvePath(3, withFlag), "/tmp/a.ini");
    EXPECT_EQ(Settings::ResolvePath(2, withJoined), "/tmp/b.ini");
    EXPECT_EQ(Settings::ResolvePath(1, bare), "/tmp/env.ini");
    unsetenv("FINMERRY_SETTINGS");
    EXPECT_EQ(Settings::ResolvePath(1, bare), eng::ConfigDir() + "/settings.ini");
}

}  // namespace
