#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePages.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "tests/engine/base/TinyFs.h"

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

// A save writes every key the game keeps; only the ones that changed (value or type) reach the file.
TEST_F(SqlitePrefStoreTest, OnlyChangedValuesAreWritten) {
    SqlitePrefStore store(path);
    store.SetInt("level", 7);
    store.SetFloat("ratio", 0.5f);
    store.SetString("record", "{}");
    ASSERT_TRUE(store.Flush());
    store.SetInt("level", 7);
    store.SetFloat("ratio", 0.5f);
    store.SetString("record", "{}");
    EXPECT_FALSE(store.HasPendingWrites());
    store.SetString("level", "7");  // same digits, another type
    store.SetInt("ratio", 0);
    EXPECT_TRUE(store.HasPendingWrites());
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("record");
    store.SetString("record", "{}");  // back after a delete: written again
    ASSERT_TRUE(store.Flush());
    SqlitePrefStore reopened(path);
    EXPECT_EQ(reopened.GetString("level"), "7");
    EXPECT_EQ(reopened.GetInt("ratio"), 0);
    EXPECT_EQ(reopened.GetString("record"), "{}");
}

// A file of an older game (4 KiB pages, WAL, values still in the log after a kill) is rebuilt with small
// pages at open, every value kept.
TEST_F(SqlitePrefStoreTest, AnOlderFileIsRebuiltWithSmallPagesAndKeepsEveryValue) {
    const std::string big(5000, 'r');
    RunAndCrash([&] {  // never closed: the log stays beside the file
        sqlite3* db = nullptr;
        const std::string sql = "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                                " value NOT NULL) WITHOUT ROWID;"
                                "INSERT INTO prefs VALUES ('coins', 2, '123'), ('level', 0, 9), ('big', 2, '" + big + "');";
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(1);
    });
    ASSERT_TRUE(fs::exists(path + "-wal"));
    {
        SqlitePrefStore store(path);
        EXPECT_EQ(store.GetString("coins"), "123");
        EXPECT_EQ(store.GetInt("level"), 9);
        EXPECT_EQ(store.GetString("big"), big);
        store.SetInt("level", 10);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), eng::kSmallPageSize);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    SqlitePrefStore reopened(path);
    EXPECT_EQ(reopened.GetInt("level"), 10);
    EXPECT_EQ(reopened.GetString("big"), big);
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

// The file cannot hold a NaN: it is refused with a log line, the value stored before stays, and the
// saves after it still reach the file.
TEST_F(SqlitePrefStoreTest, AFloatThatIsNotANumberIsRefusedAndTheSavesGoOn) {
    {
        SqlitePrefStore store(path);
        store.SetFloat("speed", 1.5f);
        ASSERT_TRUE(store.Flush());
        store.SetFloat("speed", std::nanf(""));
        EXPECT_EQ(store.GetFloat("speed"), 1.5f);
        store.SetInt("coins", 42);
        EXPECT_TRUE(store.Flush()) << store.WriteError();
        EXPECT_TRUE(store.Sync()) << store.WriteError();
    }
    SqlitePrefStore reopened(path);
    EXPECT_EQ(reopened.GetFloat("speed"), 1.5f);
    EXPECT_EQ(reopened.GetInt("coins"), 42);
    EXPECT_NE(log.find("refused a value that is not a number for speed"), std::string::npos) << log;
    eng::MemoryPrefStore memory;
    memory.SetFloat("speed", std::nanf(""));
    EXPECT_FALSE(memory.HasKey("speed"));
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

// Files that are not a preference store: each is moved aside as it was, said in the log, and a fresh
// store is used; nothing starts over silently.
TEST_F(SqlitePrefStoreTest, UnusableFilesAreMovedAsideAndAFreshStoreUsed) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", "this is not a database, but it was the player's once\n" + std::string(8192, '\x7f')},
        {"empty", ""},
        {"one byte", "S"},
        {"a bad header", "SQLite format 3" + std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string aside;
        {
            SqlitePrefStore store(path);
            EXPECT_TRUE(store.IsPersistent()) << c.what;
            ASSERT_TRUE(store.MovedAsidePath().has_value()) << c.what;
            aside = *store.MovedAsidePath();
            EXPECT_TRUE(store.Entries().empty());
            store.SetInt("fresh", 1);
        }
        EXPECT_NE(log.find("moved to " + aside), std::string::npos) << c.what << log;
        std::ifstream old(aside, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(old)), {}), c.bytes) << c.what;

        SqlitePrefStore reopened(path);
        EXPECT_FALSE(reopened.MovedAsidePath().has_value());
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
    }
}

// A header byte that asks for a newer writer: the file reads, but every write would be refused. The
// store finds that at open, keeps the damaged file aside and carries on with what it read.
TEST_F(SqlitePrefStoreTest, AFileThatRefusesWritesIsSetAsideAndItsValuesCarryOn) {
    {
        SqlitePrefStore store(path);
        store.SetString("record", "{\"level\":7}");
        store.SetInt("coins", 41);
    }
    RunAndCrash([&] {  // the last save is still in the pending file
        auto* store = new SqlitePrefStore(path);
        store->SetInt("coins", 42);
        store->Flush();
    });
    ASSERT_GT(fs::file_size(path + "-pending"), 0u);
    sqlite3* db = nullptr;  // the last connection's close folds the crash's write-ahead log into the file
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_FALSE(fs::exists(path + "-wal"));
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(18);
        f.put('\x03');  // the write version
    }
    {
        SqlitePrefStore store(path);
        ASSERT_TRUE(store.MovedAsidePath().has_value()) << log;
        EXPECT_EQ(store.GetString("record"), "{\"level\":7}");
        EXPECT_EQ(store.GetInt("coins"), 42);
        store.SetInt("coins", 43);
        EXPECT_TRUE(store.Flush()) << store.WriteError();
        EXPECT_NE(log.find("carry on in " + path), std::string::npos) << log;
        EXPECT_TRUE(fs::exists(*store.MovedAsidePath()));
    }
    SqlitePrefStore reopened(path);
    EXPECT_FALSE(reopened.MovedAsidePath().has_value());
    EXPECT_EQ(reopened.GetString("record"), "{\"level\":7}");
    EXPECT_EQ(reopened.GetInt("coins"), 43);
}

TEST_F(SqlitePrefStoreTest, AMissingWriteAheadLogAfterACrashIsSaidAndTheFileCopied) {
    RunAndCrash([&] {
        auto* store = new SqlitePrefStore(path);
        store->SetInt("level", 9);
        store->Flush();
    });
    ASSERT_TRUE(fs::exists(path + "-wal"));
    fs::remove(path + "-wal");
    SqlitePrefStore store(path);
    EXPECT_NE(log.find("write-ahead log of " + path + " is missing"), std::string::npos) << log;
    bool copied = false;
    for (const auto& e : fs::directory_iterator(dir)) copied |= e.path().filename().string().find(".nowal-") != std::string::npos;
    EXPECT_TRUE(copied);
}

// A write-ahead log or a pending file that was cut short or damaged loses its last saves (SQLite drops the
// log's frames without a word): the game would start older than its last save. The store numbers its
// flushes and says so, whether the lost flush wrote a value (its number rides on the value's row) or only
// deleted one, and wherever it was lost.
TEST_F(SqlitePrefStoreTest, AStoreThatOpensOlderThanItsLastFlushSaysSo) {
    const std::string big(SqlitePrefStore::kFoldBytes, 'b');  // its flush moves the pending file in at once
    const struct {
        const char* what;
        bool onlyDeletes;
        bool moveIn;
        const char* cut;
    } cases[] = {
        {"the pending file's last save, which wrote, cut short", false, false, "-pending"},
        {"the pending file's last save, which only deleted, cut short", true, false, "-pending"},
        {"the log's last frame, the pending file moved in, cut short", false, true, "-wal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* side : {"", "-wal", "-shm", "-flushed", "-pending"}) fs::remove(path + side);
        log.clear();
        RunAndCrash([&] {
            {
                SqlitePrefStore first(path);
                first.SetInt("level", 8);
                first.SetInt("gone", 1);
            }  // closed: save 1 is in the file
            auto* store = new SqlitePrefStore(path);
            if (c.onlyDeletes) store->DeleteKey("gone");
            else store->SetInt("level", 9);
            if (c.moveIn) store->SetString("big", big);
            store->Flush();
        });
        {
            SqlitePrefStore intact(path, SqlitePrefStore::Access::ReadOnly);
            ASSERT_EQ(intact.GetInt("level"), c.onlyDeletes ? 8 : 9);
            ASSERT_EQ(intact.HasKey("gone"), !c.onlyDeletes);
            ASSERT_EQ(intact.HasKey("big"), c.moveIn);
        }
        ASSERT_EQ(fs::file_size(path + "-pending") == 0, c.moveIn);
        EXPECT_EQ(log.find("lost ("), std::string::npos) << log;
        fs::resize_file(path + c.cut, fs::file_size(path + c.cut) - 5);
        SqlitePrefStore store(path);
        EXPECT_EQ(store.GetInt("level"), 8);
        EXPECT_TRUE(store.HasKey("gone"));
        EXPECT_FALSE(store.HasKey("big"));
        EXPECT_NE(log.find("opened as of its save 1 but save 2 had been written: the save after it was lost"),
                  std::string::npos)
            << log;
        // Said once: the numbering carries on from the last flush.
        store.SetInt("level", 10);
        ASSERT_TRUE(store.Flush());
        log.clear();
        SqlitePrefStore again(path);
        EXPECT_EQ(again.GetInt("level"), 10);
        EXPECT_EQ(log.find("lost ("), std::string::npos) << log;
    }
}

// The autosave changes one small value most of the time: that flush appends a few dozen bytes to the
// pending file and nothing to the SQLite file or its log; the pending file goes in once it has grown.
TEST_F(SqlitePrefStoreTest, AFlushOfOneChangedValueAppendsAFewBytes) {
    SqlitePrefStore store(path);
    store.SetInt("coins", 1);
    store.SetString("record", std::string(300, 'r'));
    ASSERT_TRUE(store.Flush());
    const auto wal = fs::file_size(path + "-wal");
    const auto pending = fs::file_size(store.PendingPath());
    store.SetInt("coins", 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(fs::file_size(path + "-wal"), wal);
    EXPECT_LE(fs::file_size(store.PendingPath()) - pending, 40u);
    int coins = 2;
    while (fs::file_size(store.PendingPath()) > 0 && coins < 10000) {
        store.SetInt("coins", ++coins);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(fs::file_size(store.PendingPath()), 0u) << "never moved in";
    EXPECT_GT(fs::file_size(path + "-wal"), wal);
    EXPECT_EQ(SqlitePrefStore(path, SqlitePrefStore::Access::ReadOnly).GetInt("coins"), coins);
}

// A kill after the pending file's flushes went into the SQLite file and before it was emptied leaves them
// behind; the file may hold newer saves by then (a flush that went straight into it). Opening applies none
// of them again: nothing comes back that a later save changed or deleted.
TEST_F(SqlitePrefStoreTest, PendingSavesTheFileHoldsAlreadyAreNotAppliedAgain) {
    RunAndCrash([&] {
        auto* store = new SqlitePrefStore(path);
        store->SetInt("coins", 1);
        store->SetInt("old", 1);
        store->Flush();
        store->SetInt("coins", 2);
        store->Flush();
        std::ifstream in(store->PendingPath(), std::ios::binary);
        const std::string moved((std::istreambuf_iterator<char>(in)), {});
        store->Sync();  // moved in, the pending file emptied
        store->SetInt("coins", 5);
        store->DeleteKey("old");
        store->Sync();
        std::ofstream(store->PendingPath(), std::ios::binary | std::ios::trunc) << moved;  // left behind
    });
    ASSERT_GT(fs::file_size(path + "-pending"), 0u);
    {
        SqlitePrefStore store(path);
        EXPECT_EQ(store.GetInt("coins"), 5);
        EXPECT_FALSE(store.HasKey("old"));
        EXPECT_FALSE(store.MovedAsidePath().has_value());
        EXPECT_EQ(fs::file_size(path + "-pending"), 0u);
    }
    EXPECT_EQ(log.find("lost ("), std::string::npos) << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
}

// A pending file that does not read past a point keeps the saves before it: the file is renamed aside,
// said in the log, and the next saves go to a fresh one. A torn last save (a write cut short by a kill,
// so never marked as written) is only dropped; a last save cut short after it was written is damage.
TEST_F(SqlitePrefStoreTest, ADamagedPendingFileIsKeptAsideWithTheSavesBeforeTheDamage) {
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
        std::optional<int> coins;  // what reopening reads
        bool aside;
        bool markBehind = false;  // the kill came during the last save's write, before its mark
    } cases[] = {
        {"a flipped byte in the second save", [](std::string& b) { b[b.size() - 110] ^= 0x20; }, 1, true},
        {"not a pending file", [](std::string& b) { b = "garbage, not the game's" + std::string(64, '\1'); }, 0, true},
        {"half the last save, torn by a kill", [](std::string& b) { b.resize(b.size() - 12); }, 2, false, true},
        {"half the last save, after it was written", [](std::string& b) { b.resize(b.size() - 12); }, 2, true},
        {"zeros after the last save", [](std::string& b) { b.append(700, '\0'); }, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        RunAndCrash([&] {
            {
                SqlitePrefStore first(path);
                first.SetInt("coins", 0);
            }
            auto* store = new SqlitePrefStore(path);
            for (int coins = 1; coins <= 3; ++coins) {
                store->SetInt("coins", coins);
                store->SetString("record", std::string(20, char('a' + coins)));
                store->Flush();
            }
        });
        std::string bytes;
        {
            std::ifstream in(path + "-pending", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        std::ofstream(path + "-pending", std::ios::binary | std::ios::trunc) << bytes;
        if (c.markBehind) {
            std::string id;
            long long marked = 0;
            ASSERT_TRUE(std::ifstream(path + "-flushed") >> id >> marked);
            char line[64];
            std::snprintf(line, sizeof line, "%s %020lld\n", id.c_str(), marked - 1);
            std::ofstream(path + "-flushed", std::ios::trunc) << line;
        }
        {
            SqlitePrefStore store(path);
            EXPECT_EQ(store.GetInt("coins"), c.coins) << log;
            EXPECT_FALSE(store.MovedAsidePath().has_value());
            store.SetInt("after", 1);
            ASSERT_TRUE(store.Flush());
        }
        std::string aside;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("-pending.corrupt-") != std::string::npos) aside = e.path().string();
        EXPECT_EQ(!aside.empty(), c.aside) << log;
        if (c.aside) {
            EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
            EXPECT_NE(log.find("moved to " + aside), std::string::npos) << log;
            std::ifstream kept(aside, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), bytes);
        } else {
            EXPECT_NE(log.find("was cut short"), std::string::npos) << log;
        }
        SqlitePrefStore reopened(path);
        EXPECT_EQ(reopened.GetInt("after"), 1);
        EXPECT_EQ(reopened.GetInt("coins"), c.coins);
    }
}

TEST_F(SqlitePrefStoreTest, NowhereToWriteKeepsWorkingInMemoryAndFlushesFail) {
    const fs::path blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    SqlitePrefStore store((blocker / "prefs.sqlite3").string());
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.WriteError().empty());
    EXPECT_NE(log.find("in memory only"), std::string::npos) << log;
}

TEST_F(SqlitePrefStoreTest, ReadOnlyAccessReadsAndNeverWrites) {
    {
        SqlitePrefStore store(path);
        store.SetString("city", "record");
    }
    const auto before = fs::last_write_time(path);
    {
        SqlitePrefStore reader(path, SqlitePrefStore::Access::ReadOnly);
        EXPECT_EQ(reader.GetString("city"), "record");
        reader.SetString("city", "changed");
        EXPECT_TRUE(reader.Flush());
    }
    EXPECT_EQ(fs::last_write_time(path), before);
    EXPECT_EQ(SqlitePrefStore(path).GetString("city"), "record");
    // No file: nothing is made.
    SqlitePrefStore none((dir / "absent.sqlite3").string(), SqlitePrefStore::Access::ReadOnly);
    EXPECT_TRUE(none.Entries().empty());
    EXPECT_FALSE(fs::exists(dir / "absent.sqlite3"));
}

// On a read-only file system the saved values are read, never replaced; every flush fails, said once.
TEST_F(SqlitePrefStoreTest, AReadOnlyFolderLoadsTheSavedValuesAndRefusesWrites) {
    fmtest::TinyFs tiny;
    const std::string folder = (dir / "ro").string();
    if (!tiny.Mount(folder, 1 << 20)) GTEST_SKIP() << tiny.why();
    const std::string file = folder + "/prefs.sqlite3";
    RunAndCrash([&] {  // a crash leaves the write-ahead log beside the file, the hard case
        auto* store = new SqlitePrefStore(file);
        store->SetString("ShanghaiCURRENT_CITY_DATA", "{\"level\":7}");
        store->Flush();
    });
    if (!tiny.MakeReadOnly()) GTEST_SKIP() << tiny.why();
    SqlitePrefStore store(file);
    EXPECT_EQ(store.GetString("ShanghaiCURRENT_CITY_DATA"), "{\"level\":7}");
    EXPECT_FALSE(store.MovedAsidePath().has_value());
    store.SetInt("coins", 5);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.WriteError().empty());
    size_t said = 0;
    for (size_t at = log.find("cannot save to"); at != std::string::npos; at = log.find("cannot save to", at + 1)) ++said;
    EXPECT_EQ(said, 1u) << log;
    EXPECT_NE(log.find("can be read but not written"), std::string::npos) << log;
}

// A full disk fails the flush, keeps the changes, and a room maker that frees space lets it through.
TEST_F(SqlitePrefStoreTest, AFullDiskKeepsTheChangesAndTheRoomMakerGoesFirst) {
    fmtest::TinyFs tiny;
    const std::string folder = (dir / "tiny").string();
    if (!tiny.Mount(folder, 1 << 20)) GTEST_SKIP() << tiny.why();
    SqlitePrefStore store(folder + "/prefs.sqlite3");
    store.SetString("record", "v1");
    ASSERT_TRUE(store.Flush());
    const std::string filler = tiny.Fill();
    store.SetString("record", std::string(200000, 'r'));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingWrites());
    bool asked = false;
    store.SetRoomMaker([&] {
        asked = true;
        return fs::remove(filler);
    });
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(store.WriteError().empty());
    EXPECT_EQ(SqlitePrefStore(folder + "/prefs.sqlite3", SqlitePrefStore::Access::ReadOnly).GetString("record"),
              std::string(200000, 'r'));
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
