#include "game/core/SaveCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/DataDirLock.h"
#include "engine/platform/Crypto.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/SaveArchive.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Floats compared by their bits, so -0 and 0 differ and a NaN equals itself.
bool SameEntries(const std::vector<eng::PrefEntry>& a, const std::vector<eng::PrefEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index()) return false;
        if (const auto* f = std::get_if<float>(&a[i].value)) {
            const float g = std::get<float>(b[i].value);
            if (std::memcmp(f, &g, sizeof g) != 0) return false;
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

// A save file made by hand with a correct checksum, for the cases the checksum cannot catch.
std::string Sealed(nlohmann::json doc) {
    doc.erase("sha256");
    doc["sha256"] = eng::Crypto::Sha256Hex(doc.dump());
    return doc.dump(2);
}

class SaveCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(FINMERRY_TEST_OUTPUT) / "save-command" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        from = (root / "from").string();
        to = (root / "to").string();
    }

    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunSaveCommand(args, "9.8.7", out, err);
    }

    // A store in `folder` holding `entries`.
    static void Fill(const std::string& folder, const std::vector<eng::PrefEntry>& entries) {
        fs::create_directories(folder);
        eng::SqlitePrefStore store(folder + "/prefs.sqlite3");
        for (const auto& e : entries) store.Set(e.key, e.value);
        ASSERT_TRUE(store.Flush());
    }

    static std::vector<eng::PrefEntry> Entries(const std::string& folder) {
        return eng::SqlitePrefStore(folder + "/prefs.sqlite3", eng::SqlitePrefStore::Access::ReadOnly).Entries();
    }

    fs::path root;
    std::string from, to;
    std::ostringstream out, err;
};

// Every type, the ends of every range and text that JSON cannot carry as it is.
const std::vector<eng::PrefEntry> kEveryKind = {
    {"", std::string("empty key")},
    {"coins", std::string("123456789012345678")},
    {"f_denormal", std::numeric_limits<float>::denorm_min()},
    {"f_max", std::numeric_limits<float>::max()},
    {"f_minus_inf", -std::numeric_limits<float>::infinity()},
    {"f_minus_zero", -0.0f},
    {"f_plus_inf", std::numeric_limits<float>::infinity()},
    {"f_tenth", 0.1f},
    {"i_max", std::numeric_limits<int32_t>::max()},
    {"i_min", std::numeric_limits<int32_t>::min()},
    {"i_zero", 0},
    {"t_bytes", std::string("\xff\xfe not UTF-8 \xc3", 15)},
    {"t_empty", std::string()},
    {"t_json", std::string("{\"a\":[1,2],\"b\":\"\\n\"}")},
    {"t_nul", std::string("a\0b", 3)},
    {"t_unicode", std::string("héllo 合 🐟\t\n\"")},
    {std::string("key \xff", 5), 7},
};

TEST_F(SaveCommandTest, ExportThenImportIntoANewFolderKeepsEveryKeyAndType) {
    Fill(from, kEveryKind);
    const std::string file = (root / "game.json").string();
    ASSERT_EQ(Run({"export", file, "--data-dir", from}), 0) << err.str();
    EXPECT_NE(out.str().find("exported 17 keys"), std::string::npos) << out.str();

    ASSERT_EQ(Run({"import", file, "--data-dir=" + to}), 0) << err.str();
    std::vector<eng::PrefEntry> sorted = kEveryKind;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    EXPECT_TRUE(SameEntries(Entries(to), sorted));
    // A first import has nothing to keep a copy of.
    EXPECT_EQ(out.str().find("kept at"), std::string::npos) << out.str();

    // The file records what it is, and a second export of the imported store lists the same keys.
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(doc["format"], "finmerry-save");
    EXPECT_EQ(doc["formatVersion"], 1);
    EXPECT_EQ(doc["gameVersion"], "9.8.7");
    const std::string again = (root / "again.json").string();
    ASSERT_EQ(Run({"export", again, "--data-dir", to}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(again))["keys"], doc["keys"]);
}

TEST_F(SaveCommandTest, ImportReplacesTheStoreAndKeepsTheOldOneBesideIt) {
    Fill(from, {{"level", 9}, {"shared", std::string("new")}});
    Fill(to, {{"old_only", 1.5f}, {"shared", std::string("old")}});
    const std::string file = (root / "game.json").string();
    ASSERT_EQ(Run({"export", file, "--data-dir", from}), 0) << err.str();
    ASSERT_EQ(Run({"import", file, "--data-dir", to}), 0) << err.str();

    // No key of the old store is left over.
    EXPECT_TRUE(SameEntries(Entries(to), Entries(from)));
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(to)) {
        if (e.path().filename().string().rfind("prefs.sqlite3.before-import-", 0) == 0) copies.push_back(e.path());
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(out.str().find(copies[0].string()), std::string::npos) << out.str();
    const eng::SqlitePrefStore copy(copies[0].string(), eng::SqlitePrefStore::Access::ReadOnly);
    EXPECT_TRUE(SameEntries(copy.Entries(), {{"old_only", 1.5f}, {"shared", std::string("old")}}));
}

TEST_F(SaveCommandTest, ARefusedImportLeavesTheStoreUntouched) {
    Fill(from, {{"level", 9}, {"name", std::string("Ana")}, {"speed", 2.5f}});
    const std::string good = ReadFile([&] {
        const std::string file = (root / "good.json").string();
        EXPECT_EQ(Run({"export", file, "--data-dir", from}), 0) << err.str();
        return file;
    }());
    nlohmann::json doc = nlohmann::json::parse(good);
    auto with = [&](auto change) {
        nlohmann::json d = doc;
        change(d);
        return Sealed(d);
    };
    std::string edited = good;
    edited.replace(edited.find("\"Ana\""), 5, "\"Bob\"");

    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"not JSON", "level = 9\n", "not JSON"},
        {"empty", "", "not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"a value edited", edited, "checksum does not match"},
        {"no checksum", [&] { nlohmann::json d = doc; d.erase("sha256"); return d.dump(); }(), "no checksum"},
        {"another program's JSON", R"({"keys": []})", "not a save file of this game"},
        {"a newer format", with([](auto& d) { d["formatVersion"] = 2; }), "newer version of the game"},
        {"an unknown type", with([](auto& d) { d["keys"][0]["type"] = "blob"; }), "unknown type \"blob\""},
        {"an int out of range", with([](auto& d) { d["keys"][0]["value"] = 4294967296LL; }), "out of the 32-bit range"},
        {"a float out of range", with([](auto& d) { d["keys"][2]["value"] = 1e300; }), "float out of range"},
        {"a key twice", with([](auto& d) { d["keys"].push_back(d["keys"][0]); }), "there twice"},
        {"bad Base64", with([](auto& d) { d["keys"][1].erase("value"); d["keys"][1]["base64"] = "!!"; }), "not Base64"},
    };
    Fill(to, {{"mine", 1}});
    for (const auto& c : cases) {
        const fs::path file = root / "bad.json";
        WriteFile(file, c.text);
        EXPECT_EQ(Run({"import", file.string(), "--data-dir", to}), 1) << c.name;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.name << ": " << err.str();
        EXPECT_NE(err.str().find("unchanged"), std::string::npos) << c.name << ": " << err.str();
        EXPECT_TRUE(SameEntries(Entries(to), {{"mine", 1}})) << c.name;
    }
    // Nothing was touched in the folder: no copy of the store was needed.
    for (const auto& e : fs::directory_iterator(to)) {
        EXPECT_EQ(e.path().filename().string().find("before-import"), std::string::npos) << e.path();
    }
}

TEST_F(SaveCommandTest, AnExportThatCannotBeWrittenLeavesNothingBehind) {
    Fill(from, {{"level", 9}});
    EXPECT_EQ(Run({"export", (root / "missing" / "game.json").string(), "--data-dir", from}), 1);
    EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(root / "missing"));

    fs::create_directories(root / "a folder");
    EXPECT_EQ(Run({"export", (root / "a folder").string(), "--data-dir", from}), 1);
    EXPECT_NE(err.str().find("is a folder"), std::string::npos) << err.str();

    // An old file at the target stays whole until the new one replaces it; no temporary file stays.
    WriteFile(root / "game.json", "old");
    ASSERT_EQ(Run({"export", (root / "game.json").string(), "--data-dir", from}), 0) << err.str();
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(root)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_NE(ReadFile(root / "game.json").find("\"level\""), std::string::npos);

    EXPECT_EQ(Run({"export", (root / "x.json").string(), "--data-dir", (root / "no game here").string()}), 1);
    EXPECT_NE(err.str().find("no saved game"), std::string::npos) << err.str();
}

TEST_F(SaveCommandTest, NeitherRunsWhileTheGameHoldsTheFolder) {
    Fill(from, {{"level", 9}});
    const std::string file = (root / "game.json").string();
    ASSERT_EQ(Run({"export", file, "--data-dir", from}), 0) << err.str();
    Fill(to, {{"mine", 1}});

    eng::DataDirLock game;
    ASSERT_EQ(game.Acquire(to), eng::DataDirLock::Result::Locked);
    EXPECT_EQ(Run({"import", file, "--data-dir", to}), 1);
    EXPECT_NE(err.str().find("the game is running"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"export", (root / "other.json").string(), "--data-dir", to}), 1);
    EXPECT_FALSE(fs::exists(root / "other.json"));
    game.Release();

    EXPECT_TRUE(SameEntries(Entries(to), {{"mine", 1}}));
    EXPECT_EQ(Run({"import", file, "--data-dir", to}), 0) << err.str();
}

TEST_F(SaveCommandTest, BadCommandLinesAnswerTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"export"}, {"import"}, {"copy", "f.json"}, {"export", "a.json", "b.json"},
             {"export", "a.json", "--data-dir"}, {"export", "a.json", "--data-dir="}, {"import", "a.json", "--force"}}) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.str().find("usage: finmerry save"), std::string::npos);
    }
}

}  // namespace
