// The finmerry executable end to end: its command line, a headless script over the real game, what
// survives between runs, start-up errors and the contact sheet.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/DataDirLock.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "tests/engine/base/TinyFs.h"

#ifdef FINMERRY_APP_BINARY

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class AppRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(FINMERRY_TEST_OUTPUT) / "app" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        dataDir_ = (dir_ / "data").string();
    }

    // Runs the binary with the arguments (and standard input); `env` goes in front of the command.
    RunResult Run(const std::vector<std::string>& args, const std::string& input = "", const std::string& env = "") {
        const fs::path in = dir_ / "stdin.txt", out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        std::ofstream(in, std::ios::binary) << input;
        std::string cmd = env + " " + Quote(FINMERRY_APP_BINARY);
        for (const std::string& a : args) cmd += " " + Quote(a);
        cmd += " <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        const int status = std::system(cmd.c_str());
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    RunResult Headless(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir_, "--clock", "2024-05-01T09:00:00Z",
                                         "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args, script);
    }

    // The JSON lines of an output, in order.
    static std::vector<nlohmann::json> JsonLines(const std::string& text) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }

    fs::path dir_;
    std::string dataDir_;
};

constexpr const char* kFirstStartMerge =
    "tap /Canvas/LaunchPage/Panel/Buttons/Accept\n"
    "advance 7\n"
    "# the first-run tutorial: two tips, then the merge it points at\n"
    "tap /TutorialCanvas/Bubble\n"
    "advance 0.5\n"
    "tap /TutorialCanvas/Bubble\n"
    "advance 1\n"
    "drag /Canvas/Board/Slot1 /Canvas/Board/Slot2\n"
    "advance 1\n"
    "dump state\n";

TEST_F(AppRunnerTest, BadCommandLinesPrintOneLineAndExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown argument: --bogus"},
        {{"--headless", "extra"}, "unknown argument: extra"},
        {{"--headless=yes"}, "unknown argument"},
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time=abc"}, "--frame-time"},
        {{"--seed", "-3"}, "--seed"},
        {{"--clock", "yesterday"}, "--clock"},
        {{"--clock", "2024-13-01"}, "--clock"},
        {{"--script"}, "--script"},
        {{"--headless", "--data-dir", "DATA", "--lang", "xx"}, "unknown language code: xx"},
        {{"--headless", "--data-dir", "DATA", "--settings", "/no/such/settings.ini"}, "settings file not found"},
    };
    for (Case c : cases) {
        for (std::string& a : c.args)
            if (a == "DATA") a = dataDir_;
        const RunResult r = Run(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // A parse error is one short line: what was wrong, and where to look.
    const RunResult r = Run({"--bogus"});
    EXPECT_EQ(r.err, "finmerry: unknown argument: --bogus (see finmerry --help)\n");
    // -V is --version.
    const RunResult v = Run({"-V"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, Run({"--version"}).out);
    EXPECT_EQ(v.out.rfind("finmerry ", 0), 0u) << v.out;
}

TEST_F(AppRunnerTest, WithoutADisplayTheWindowSaysSoAndPointsToHeadless) {
    const RunResult r = Run({"--data-dir", dataDir_}, "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(dataDir_) / "prefs.sqlite3"));  // nothing else started
}

TEST_F(AppRunnerTest, AScriptPlaysTheRealGameAndTheCitySurvivesToTheNextRun) {
    const RunResult r = Headless(kFirstStartMerge);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<nlohmann::json> dumps = JsonLines(r.out);
    ASSERT_EQ(dumps.size(), 1u) << r.out;
    const nlohmann::json& state = dumps[0];
    EXPECT_EQ(state["scene"], "MainScene");
    // The wall clock followed the frames (every tap and drag step takes some too).
    const double wallMs = state["wallClockMs"].get<double>() - 1714554000000.0;
    EXPECT_NEAR(wallMs, state["frame"].get<double>() * 1000.0 / 60.0, 17.0);
    EXPECT_GE(wallMs, 8000.0);
    EXPECT_TRUE(state["slots"][1]["house"].is_null());
    EXPECT_EQ(state["slots"][2]["house"]["id"], 10002);

    // The quit at the end of the run saved the board: the next process reads it back.
    const RunResult print = Run({"--headless", "--print-city", "--data-dir", dataDir_});
    ASSERT_EQ(print.code, 0) << print.err;
    const nlohmann::json city = nlohmann::json::parse(print.out, nullptr, false);
    ASSERT_TRUE(city.is_object()) << print.out;
    EXPECT_EQ(city["buildings"][2]["id"], 10002);
    EXPECT_EQ(city["buildings"][1]["id"], 0);
    EXPECT_GE(city["mergeCount"], 1);

    // And the consent answer was stored, so the second start goes straight to the launch bar.
    const RunResult prefs = Headless("dump prefs\n");
    ASSERT_EQ(prefs.code, 0) << prefs.err;
    const std::vector<nlohmann::json> p = JsonLines(prefs.out);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]["GDPR_ACCEPTED"], 1);
}

TEST_F(AppRunnerTest, ASecondCopyOnTheSameFolderRefusesToStartAndTheToolsStillRead) {
    ASSERT_EQ(Headless(kFirstStartMerge).code, 0);
    // The lock a running game holds (flock: a lock from another open file description, as another
    // process would have).
    eng::DataDirLock held;
    ASSERT_EQ(held.Acquire(dataDir_), eng::DataDirLock::Result::Locked);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless", "--data-dir", dataDir_, "--script", "-"}, {"--data-dir", dataDir_}}) {
        const RunResult r = Run(args, "advance 1\n", "SDL_VIDEODRIVER=dummy");
        EXPECT_EQ(r.code, 1) << args.size();
        EXPECT_EQ(r.err, "finmerry: the game is already running on the data folder " + fs::absolute(dataDir_).string() +
                             "\n");
        EXPECT_EQ(r.out, "");
    }
    // Looking needs no lock and changes nothing.
    const auto before = fs::last_write_time(fs::path(dataDir_) / "prefs.sqlite3");
    const RunResult city = Run({"--headless", "--data-dir", dataDir_, "--print-city"});
    EXPECT_EQ(city.code, 0) << city.err;
    EXPECT_NE(city.out.find("\"discover\":2"), std::string::npos) << city.out;
    EXPECT_EQ(Run({"analytics", "--data-dir", dataDir_}).code, 0);
    EXPECT_EQ(fs::last_write_time(fs::path(dataDir_) / "prefs.sqlite3"), before);
    // Once the first copy is gone, the folder is free again.
    held.Release();
    EXPECT_EQ(Headless("advance 1\n").code, 0);
}

TEST_F(AppRunnerTest, AReadOnlyFolderLoadsTheSavedGameSaysItCannotSaveAndExitsOne) {
    fmtest::TinyFs tiny;
    if (!tiny.Mount(dataDir_, 4 << 20)) GTEST_SKIP() << tiny.why();
    ASSERT_EQ(Headless(kFirstStartMerge).code, 0);
    if (!tiny.MakeReadOnly()) GTEST_SKIP() << tiny.why();
    const RunResult r = Headless("advance 2\ndump state\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("finmerry: the game could not be saved: "), std::string::npos) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    const nlohmann::json& state = lines.back();
    EXPECT_EQ(state["cityRecord"]["discover"], 2) << "the saved game is loaded, not a new one";
    EXPECT_TRUE(state["saveFailing"].get<bool>());
    EXPECT_NE(std::find(state["dialogs"].begin(), state["dialogs"].end(), "NoticeUI"), state["dialogs"].end());
}

// Stored text that is not UTF-8 (a damaged store, a hand edit) cannot crash a dump.
TEST_F(AppRunnerTest, InvalidUtf8InTheStoreNeverBreaksTheDumps) {
    ASSERT_EQ(Headless(kFirstStartMerge).code, 0);
    {
        eng::SqlitePrefStore store((fs::path(dataDir_) / "prefs.sqlite3").string());
        store.SetString("bad\xff key", "caf\xe9 \xc3");
        store.SetString("CURRENT_CITY", "Shang\xffhai");
    }
    const RunResult r = Headless("advance 1\ndump prefs\ndump state\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    for (const auto& l : lines) EXPECT_FALSE(l.is_discarded());
    EXPECT_EQ(lines[0]["bad\xEF\xBF\xBD key"], "caf\xEF\xBF\xBD \xEF\xBF\xBD");
    EXPECT_EQ(lines[1]["city"], "Shang\xEF\xBF\xBDhai");
}

TEST_F(AppRunnerTest, SameSeedSameRun) {
    const std::string script = std::string(kFirstStartMerge) + "advance 30\ndump state\n";
    const RunResult a = Headless(script, {"--seed", "42"});
    fs::remove_all(dataDir_);
    const RunResult b = Headless(script, {"--seed", "42"});
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
}

TEST_F(AppRunnerTest, ScriptErrorsNameTheLineAndRunNothing) {
    const RunResult bad = Headless("advance 1\nfly away\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty());

    const RunResult missing = Headless("tap /Canvas/NoSuchNode\n");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("NoSuchNode"), std::string::npos) << missing.err;

    const RunResult noFile = Run({"--headless", "--data-dir", dataDir_, "--script", (dir_ / "none.txt").string()});
    EXPECT_EQ(noFile.code, 2);
}

TEST_F(AppRunnerTest, ScreenshotsAfterTheScriptAndFromIt) {
    const std::string inScript = (dir_ / "in_script.png").string();
    const std::string after = (dir_ / "shots" / "after.png").string();
    const RunResult r = Headless("advance 0.5\nscreenshot " + inScript + "\n", {"--screenshot", after});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const std::string& f : {inScript, after}) {
        const std::string png = ReadAll(f);
        ASSERT_GT(png.size(), 1000u) << f;
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
}

TEST_F(AppRunnerTest, ABrokenTableStopsTheStartWithItsMessage) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(FINMERRY_ASSET_DIR) / "CSV", assets / "CSV", fs::copy_options::recursive);
    {
        // A level that is not a number, in the fourth data row of the building table.
        std::string csv = ReadAll(assets / "CSV" / "building.csv");
        const size_t row = csv.find("\n10004,");
        ASSERT_NE(row, std::string::npos);
        const size_t lineEnd = csv.find('\n', row + 1);
        std::string line = csv.substr(row + 1, lineEnd - row - 1);
        // id,title,group,icon,coldIcon,level,...: replace the level cell.
        size_t pos = 0;
        for (int i = 0; i < 5; ++i) pos = line.find(',', pos) + 1;
        line.replace(pos, line.find(',', pos) - pos, "four");
        csv.replace(row + 1, lineEnd - row - 1, line);
        std::ofstream(assets / "CSV" / "building.csv", std::ios::binary) << csv;
    }
    const RunResult r =
        Run({"--headless", "--print-city", "--data-dir", dataDir_}, "", "FINMERRY_ASSETS=" + Quote(assets.string()));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("building"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("level"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST_F(AppRunnerTest, ContactSheetDrawsEverythingInTheChosenLanguage) {
    const std::string sheet = (dir_ / "sheet.png").string();
    const RunResult r = Run({"--headless", "--data-dir", dataDir_, "--lang", "th", "--contact-sheet", sheet});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string png = ReadAll(sheet);
    ASSERT_GT(png.size(), 24u);
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 1500u);
    EXPECT_GT(be32(20), 4000u);  // 80 buildings and every other picture, many rows
    EXPECT_EQ(r.err.find("missing"), std::string::npos) << r.err;  // every listed picture loaded
}


// The verbs the game adds are checked with the rest of the script: a wrong name is a script error with its
// line, and nothing runs.
TEST_F(AppRunnerTest, GameVerbsAreCheckedBeforeTheScriptRuns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ab NoSuchSwitch 1", "NoSuchSwitch"},
        {"ab IsNewTopBar maybe", "IsNewTopBar"},
        {"pref set K number 3", "int, float or text"},
        {"pref set K int 3000000000", "whole number"},
        {"pref set K float nan", "finite"},
        {"pref del", "pref needs"},
        {"spawn 99999", "no building with id 99999"},
        {"spawn 10003 shiny", "unknown chest type"},
        {"spawn -4", "building id"},
        {"city Atlantis", "unknown city"},
        {"route NoSuchScreen", "NoSuchScreen"},
        {"restart now", "takes no arguments"},
        {"kill -9", "takes no arguments"},
    };
    for (const auto& [line, mentions] : cases) {
        SCOPED_TRACE(line);
        const RunResult r = Headless("dump prefs\n" + line + "\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(mentions), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran";
    }
    const RunResult unknownAb = Headless("", {"--ab", "NoSuchSwitch=1"});
    EXPECT_EQ(unknownAb.code, 2);
    EXPECT_NE(unknownAb.err.find("NoSuchSwitch"), std::string::npos) << unknownAb.err;
}

// A restart quits as the game does (it saves) and starts again on the same data folder; a kill ends the
// process with nothing saved. A preference written by the script is durable at once.
TEST_F(AppRunnerTest, RestartKeepsWhatTheGameSavedAndKillLosesWhatItDidNot) {
    const RunResult r = Headless(std::string(kFirstStartMerge) +
                                 "spawn 10005 mystery\n"
                                 "pref set SCRIPT_INT int 42\n"
                                 "pref set SCRIPT_FLOAT float 0.25\n"
                                 "pref set SCRIPT_TEXT text two words\n"
                                 "pref set GONE int 1\n"
                                 "pref del GONE\n"
                                 "restart\n"
                                 "ad available off\n"
                                 "dump prefs\n"
                                 "advance 7\n"
                                 "dump state\n"
                                 "spawn 10007\n"
                                 "pref set AFTER_KILL int 7\n"
                                 "kill\n"
                                 "dump state\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<nlohmann::json> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << "nothing runs after the kill: " << r.out;
    const nlohmann::json& prefs = lines[1];
    EXPECT_EQ(prefs["SCRIPT_INT"], 42);
    EXPECT_EQ(prefs["SCRIPT_FLOAT"], 0.25);
    EXPECT_EQ(prefs["SCRIPT_TEXT"], "two words");
    EXPECT_FALSE(prefs.contains("GONE"));
    // The new start read the saved board: the merged fish and the mystery chest are there.
    const nlohmann::json& state = lines[2];
    EXPECT_LT(state["frame"].get<int>(), 500) << "a new engine counts frames from 0";
    EXPECT_EQ(state["slots"][2]["house"]["id"], 10002);
    bool mystery = false;
    for (const auto& slot : state["slots"])
        if (!slot["house"].is_null() && slot["house"]["id"] == 10005) mystery = slot["house"]["type"] == 1;
    EXPECT_TRUE(mystery) << state["slots"].dump();

    // The kill saved nothing of the city (the last save was the restart's), but the flushed preference stays.
    const RunResult print = Run({"--headless", "--print-city", "--data-dir", dataDir_});
    ASSERT_EQ(print.code, 0) << print.err;
    EXPECT_EQ(print.out.find("10007"), std::string::npos) << print.out;
    const RunResult after = Headless("ad available off\ndump prefs\n");
    const std::vector<nlohmann::json> p = JsonLines(after.out);
    ASSERT_EQ(p.size(), 1u) << after.err;
    EXPECT_EQ(p[0]["AFTER_KILL"], 7);
}

// The goal managers live beyond the scene: a restart ends them, so the new start reads the tasks and
// achievements back from the store (a claim written to the store before the restart counts after it, and
// the daily tasks notice a stored day that is not today).
TEST_F(AppRunnerTest, RestartReadsTheGoalsBackFromTheStore) {
    const RunResult r = Headless(std::string(kFirstStartMerge) +
                                 "pref set Shanghai_achi_1 int 1\n"
                                 "pref set TASK_LAST_DAYShanghai text 2024-04-30\n"
                                 "restart\n"
                                 "ad available off\n"
                                 "advance 7\n"
                                 "dump state\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<nlohmann::json> lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty()) << r.out;
    const nlohmann::json& goals = lines.back()["goals"];
    // The claimed first step gives way to the next one of its chain.
    bool first = false, discover = false;
    for (const auto& a : goals["achievements"]) {
        first = first || a["id"] == 1;
        discover = discover || a["type"] == "Discover";
    }
    EXPECT_FALSE(first) << goals["achievements"].dump();
    EXPECT_TRUE(discover) << goals["achievements"].dump();
    EXPECT_EQ(goals["tasks"]["storedDay"], goals["tasks"]["day"]) << "the new day was taken up and stored";
}

// A/B answers from the command line and from the script, a city switch, a screen by its route, a house of
// each chest type through the spawner.
TEST_F(AppRunnerTest, AbCityRouteAndSpawnVerbs) {
    const RunResult r = Headless(std::string(kFirstStartMerge) +
                                     "ab GetNoSlotTipsType 1\n"
                                     "ab IsNewTopBar\n"
                                     "spawn 10004 free\n"
                                     "spawn 10004 postcard\n"
                                     "spawn 10004 goldenEgg\n"
                                     "route ABTestDialog\n"
                                     "advance 0.5\n"
                                     "dump state\n"
                                     "city Guangzhou\n"
                                     "advance 1.5\n"  // the welcome picture fades in first
                                     "dump state\n",
                                 {"--ab", "IsNewTopBar=false", "--ab=HasRebuild=1"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<nlohmann::json> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const nlohmann::json& before = lines[1];
    EXPECT_EQ(before["abOverrides"], (nlohmann::json{{"GetNoSlotTipsType", 1}, {"HasRebuild", 1}}));
    std::vector<int> types;
    for (const auto& slot : before["slots"])
        if (!slot["house"].is_null() && slot["house"]["id"] == 10004) types.push_back(slot["house"]["type"]);
    EXPECT_EQ(types, (std::vector<int>{2, 3, 4}));
    EXPECT_NE(std::find(before["dialogs"].begin(), before["dialogs"].end(), "ABTestDialog"), before["dialogs"].end())
        << before["dialogs"].dump();
    EXPECT_EQ(lines[2]["city"], "Guangzhou");
    EXPECT_EQ(lines[2]["slots"][1]["house"]["id"], 20001);
}

// What a returning player reads in the first seconds, by the runner's `texts`: the board with no forced
// ad and no reminder over it, then the locked city's toast over everything, in the player's language.
TEST_F(AppRunnerTest, AReturningPlayersFirstSecondsReadByTexts) {
    const RunResult r = Headless(
        "tap /Canvas/LaunchPage/Panel/Buttons/Accept\npref set TutorialNewIndex int 10\n"
        "pref set ShouldMergeTutorial int 0\nrestart\nadvance 8\ntexts\n"
        "tap /Canvas/RightBar/CitySelector/GuangzhouBtn\nadvance 0.5\ntexts\n",
        {"--lang", "ru"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::vector<std::string>> lists;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line == "texts") lists.emplace_back();
        else if (!lists.empty() && !line.empty() && line[0] == '/') lists.back().push_back(line);
    }
    ASSERT_EQ(lists.size(), 2u) << r.out;
    auto has = [](const std::vector<std::string>& list, const std::string& prefix) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has(lists[0], "/Canvas/TopBar/Coins/Value ")) << r.out;
    EXPECT_FALSE(has(lists[0], "/TestAdCanvas/")) << r.out;
    EXPECT_FALSE(has(lists[0], "/DialogCanvas/")) << r.out;
    ASSERT_FALSE(lists[1].empty());
    const std::string& top = lists[1].back();  // drawn last: over everything
    EXPECT_EQ(top.rfind("/ToastCanvas/Toast/Text ", 0), 0u) << r.out;
    EXPECT_EQ(top.find("Guangzhou"), std::string::npos) << top;  // in Russian
}

// A language stored by the script on the first start holds on that start: the open consent question reads
// it at once, and removing it goes back to the device's language; `--lang` still wins over both.
TEST_F(AppRunnerTest, AStoredLanguageHoldsOnTheRunThatStoresIt) {
    const char* script =
        "pref set GAME_LANGUAGE text de\nframes 1\ndump state\ntexts\npref del GAME_LANGUAGE\ndump state\n";
    struct Case {
        std::vector<std::string> args;
        const char* stored;   // the language in effect after the write
        const char* removed;  // and after the removal
        const char* accept;   // the consent's accept button after the write
    };
    const Case cases[] = {
        {{}, "de", "en", "Akzeptieren"},
        {{"--lang", "ru"}, "ru", "ru", "Принять"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fs::remove_all(dataDir_);
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir_, "--clock", "2024-05-01T09:00:00Z", "--script", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Run(args, script, "LC_ALL=C");  // a device without a language of its own: English
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<nlohmann::json> states = JsonLines(r.out);
        ASSERT_EQ(states.size(), 2u) << r.out;
        EXPECT_EQ(states[0]["language"], c.stored);
        EXPECT_EQ(states[1]["language"], c.removed);
        EXPECT_NE(r.out.find("/Canvas/LaunchPage/Panel/Buttons/Accept/Label " + std::string(c.accept) + "\n"),
                  std::string::npos)
            << r.out;
    }
}

// Declining the consent question twice (the first says what it means) ends a headless run, as it quits
// the window; of that start the event store keeps nothing but the decline.
TEST_F(AppRunnerTest, DecliningConsentQuitsAndKeepsOnlyTheDecline) {
    const RunResult r = Headless(
        "tap /Canvas/LaunchPage/Panel/Buttons/Decline\ntap /Canvas/LaunchPage/Panel/Buttons/Decline\nadvance 5\n"
        "dump state\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(JsonLines(r.out).empty()) << "the run ended at the decline: " << r.out;
    const RunResult events = Run({"analytics", "--data-dir", dataDir_, "--format", "csv"});
    ASSERT_EQ(events.code, 0) << events.err;
    std::istringstream lines(events.out);
    std::string line;
    std::getline(lines, line);  // the header
    std::vector<std::string> kept;
    while (std::getline(lines, line))
        if (!line.empty()) kept.push_back(line);
    ASSERT_EQ(kept.size(), 1u) << events.out;
    EXPECT_NE(kept[0].find("Marivane_GDPR_Dialog_Decline"), std::string::npos) << kept[0];
}

// A bad argument or a script that cannot be read stops the start before anything is written, and the
// read-only commands write nothing either.
TEST_F(AppRunnerTest, NothingIsWrittenBeforeTheArgumentsAreGoodOrByTheReadOnlyCommands) {
    const RunResult lang = Run({"--headless", "--data-dir", dataDir_, "--lang", "xx"});
    EXPECT_EQ(lang.code, 2);
    const RunResult script = Run({"--headless", "--data-dir", dataDir_, "--script", (dir_ / "none.txt").string()});
    EXPECT_EQ(script.code, 2);
    EXPECT_NE(script.err.find("cannot read the script " + (dir_ / "none.txt").string()), std::string::npos)
        << script.err;
    const RunResult analytics = Run({"analytics", "--data-dir", dataDir_});
    EXPECT_EQ(analytics.code, 0) << analytics.err;
    EXPECT_FALSE(fs::exists(dataDir_)) << "nothing created the data folder";
    const RunResult print = Run({"--headless", "--print-city", "--data-dir", dataDir_});
    EXPECT_EQ(print.code, 0) << print.err;
    EXPECT_FALSE(fs::exists(fs::path(dataDir_) / "prefs.sqlite3"));
}

}  // namespace

#endif  // FINMERRY_APP_BINARY
