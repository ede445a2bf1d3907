#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace fs = std::filesystem;
using eng::SqlitePrefStore;

namespace {

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(FINMERRY_TEST_OUTPUT) / "prefs" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.sqlite3").string();
        sink = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) {
            log += std::string(m) + "\n";
        });
    }
    void TearDown() override { eng::Log::RemoveSink(sink); }

    fs::path dir;
    std::string path;
    std::string log;
    int sink = 0;
};

// Runs `body` in a child that dies without running any destructor, as a crash would.
template <typename F>
void RunAndCrash(F body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST_F(SqlitePrefStoreTest, TypedValuesSurviveReopen) {
    const std::string big(3000, 'x');
    {
        SqlitePrefStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("coins", -42);
        store.SetInt("max", INT32_MAX);
        store.SetFloat("ratio", 0.15f);
        store.SetString("city", "上海");
        store.SetString("empty", "");
        store.SetString("big", big);
        store.SetString("nul", std::string("a\0b", 3));
        store.SetString("gone", "soon");
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
    }  // the destructor flushes the deletion
    SqlitePrefStore store(path);
    EXPECT_EQ(store.GetInt("coins"), -42);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetFloat("ratio"), 0.15f);
    EXPECT_EQ(store.GetString("city"), "上海");
    EXPECT_EQ(store.GetString("empty"), "");
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_EQ(store.GetString("nul"), std::string("a\0b", 3));
    EXPECT_FALSE(store.HasKey("gone"));
    ASSERT_EQ(store.Entries().size(), 7u);
    EXPECT_EQ(store.Entries().front().key, "big");  // sorted by key
}

TEST_F(SqlitePrefStoreTest, WrongTypeReadsNoneAndLogsAndSettingChangesType) {
    SqlitePrefStore store(path);
    store.SetString("level", "7");
    EXPECT_EQ(store.GetInt("level"), std::nullopt);
    EXPECT_EQ(store.GetFloat("level"), std::nullopt);
    EXPECT_NE(log.find("\"level\" has type string, read as int"), std::string::npos) << log;
    EXPECT_TRUE(store.HasKey("level"));
    store.SetInt("level", 7);
    store.Flush();
    SqlitePrefStore reopened(path);
    EXPECT_EQ(reopened.GetInt("level"), 7);
    EXPECT_EQ(reopened.GetString("level"), std::nullopt);
}

TEST_F(SqlitePrefStoreTest, CrashKeepsFlushedWritesAndLosesOnlyUnflushedOnes) {
    RunAndCrash([&] {
        auto* store = new SqlitePrefStore(path);  // never destroyed: no flush on the way out
        store->SetInt("flushed", 1);
        store->SetString("record", "v1");
        store->Flush();
        store->SetInt("unflushed", 2);
        store->SetString("record", "v2");
        store->DeleteKey("flushed");
    });
    SqlitePrefStore store(path);
    EXPECT_EQ(store.GetInt("flushed"), 1);
    EXPECT_EQ(store.GetString("record"), "v1");
    EXPECT_FALSE(store.HasKey("unflushed"));
}

// Killed in the middle of a stream of flushes, the file holds one whole flush: every record of it from
// the same generation, each complete.
TEST_F(SqlitePrefStoreTest, KillDuringFlushesNeverTearsAFlush) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* store = new SqlitePrefStore(path);
        for (int gen = 1;; ++gen) {
            const std::string record = std::string(4000, char('a' + gen % 26)) + std::to_string(gen);
            for (int k = 0; k < 20; ++k) store->SetString("rec" + std::to_string(k), record);
            store->SetInt("gen", gen);
            store->Flush();
        }
    }
    usleep(300 * 1000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    SqlitePrefStore store(path);
    ASSERT_TRUE(store.HasKey("gen")) << "no flush finished in time";
    const int gen = *store.GetInt("gen");
    const std::string expected = std::string(4000, char('a' + gen % 26)) + std::to_string(gen);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(store.GetString("rec" + std::to_string(k)), expected) << k;
    EXPECT_FALSE(store.MovedAsidePath().has_value());
}

TEST_F(SqlitePrefStoreTest, DeleteAllThenWritesInOneFlush) {
    {
        SqlitePrefStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Flush();
        store.DeleteAll();
        store.SetInt("b", 3);
        EXPECT_FALSE(store.HasKey("a"));
        store.Flush();
    }
    SqlitePrefStore store(path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 3);
}

// Keys and values are bound, never spliced into the SQL.
TEST_F(SqlitePrefStoreTest, QuotesInKeysAndValuesAreData) {
    const std::string nasty = "x'); DROP TABLE prefs; --";
    {
        SqlitePrefStore store(path);
        store.SetString(nasty, nasty);
        store.SetInt("other", 5);
    }
    SqlitePrefStore store(path);
    EXPECT_EQ(store.GetString(nasty), nasty);
    EXPECT_EQ(store.GetInt("other"), 5);
}

TEST_F(SqlitePrefStoreTest, CorruptFileIsMovedAsideAndAFreshStoreUsed) {
    const std::string garbage = "this is not a database, but it was the player's once\n" + std::string(8192, '\x7f');
    std::ofstream(path, std::ios::binary) << garbage;
    std::string aside;
    {
        SqlitePrefStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_TRUE(store.MovedAsidePath().has_value());
        aside = *store.MovedAsidePath();
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("fresh", 1);
    }
    EXPECT_NE(log.find("moved to " + aside), std::string::npos) << log;
    std::ifstream old(aside, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(old)), {}), garbage);

    SqlitePrefStore reopened(path);
    EXPECT_FALSE(reopened.MovedAsidePath().has_value());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

TEST_F(SqlitePrefStoreTest, UnusableLocationKeepsWorkingInMemory) {
    const fs::path blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    SqlitePrefStore store((blocker / "prefs.sqlite3").string());
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_NE(log.find("in memory only"), std::string::npos) << log;
}

TEST(MemoryPrefStoreTest, BehavesLikeAStoreWithoutDisk) {
    eng::MemoryPrefStore store;
    store.SetFloat("f", 2.5f);
    store.SetInt("i", 3);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.GetInt("f"), std::nullopt);
    EXPECT_EQ(store.GetString("missing"), std::nullopt);
    store.DeleteKey("i");
    EXPECT_FALSE(store.HasKey("i"));
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
}

}  // namespace
