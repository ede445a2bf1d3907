#include "game/services/AnalyticsCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePages.h"

#include "game/services/UsageEventStore.h"
#include "TestSupport.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::error_code ec;
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
}

// Appends `rows` records in one transaction from outside the store.
void FillEvents(const std::string& path, int rows, int64_t timeMs) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < " + std::to_string(rows - 1) +
        ") INSERT INTO events(time_ms, op, path, params, detail) SELECT " + std::to_string(timeMs) +
        " + x, 'record', 'new', json_object('n', x), '{}' FROM c";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class AnalyticsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // 2024-05-04: the rows below are days old, so the prune that opening starts keeps them.
        eng::WallClock::Set(1714780800000LL);
        path = FreshTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/events.sqlite3";
        UsageEventStore store;
        ASSERT_TRUE(store.Open(path));
        store.Append("record", "Marivane_Homepage_Show", {{"record", "1"}}, nlohmann::ordered_json::object(),
                     1714521600000LL);  // 2024-05-01 00:00:00
        store.Append("record", "Marivane_commentpop_Submit_Click", {{"record", "nice, \"fun\""}},
                     nlohmann::ordered_json::object(), 1714608000000LL);  // 2024-05-02
        store.Append("record", "Marivane_Homepage_Show", {{"record", "1"}}, nlohmann::ordered_json::object(),
                     1714694400000LL);  // 2024-05-03
    }
    void TearDown() override { eng::WallClock::UseSystemClock(); }
    int Run(std::vector<std::string> args) {
        args.push_back("--store");
        args.push_back(path);
        out.str("");
        err.str("");
        return RunAnalyticsCommand(args, out, err);
    }
    std::string path;
    std::ostringstream out, err;
};

TEST_F(AnalyticsCommandTest, FiltersByEventAndDateAndPrintsJson) {
    ASSERT_EQ(Run({"--event", "Marivane_Homepage_Show", "--since", "2024-05-02"}), 0);
    auto list = nlohmann::json::parse(out.str());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["time"], "2024-05-03 00:00:00");
    EXPECT_EQ(list[0]["params"]["record"], "1");

    ASSERT_EQ(Run({}), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()).size(), 3u);
}

TEST_F(AnalyticsCommandTest, CsvQuotesFieldsThatNeedIt) {
    ASSERT_EQ(Run({"--format", "csv", "--event", "Marivane_commentpop_Submit_Click"}), 0);
    EXPECT_EQ(out.str(),
              "id,time,op,path,params,detail\n"
              "2,2024-05-02 00:00:00,record,Marivane_commentpop_Submit_Click,"
              "\"{\"\"record\"\":\"\"nice, \\\"\"fun\\\"\"\"\"}\",{}\n");
}

TEST_F(AnalyticsCommandTest, BadArgumentsAreRefused) {
    EXPECT_EQ(Run({"--format", "xml"}), 2);
    EXPECT_EQ(Run({"--since", "yesterday"}), 2);
    EXPECT_EQ(Run({"--event"}), 2);
    EXPECT_EQ(Run({"--drop-table"}), 2);
    EXPECT_EQ(Run({"--event", "x' OR '1'='1"}), 0);
    EXPECT_EQ(out.str(), "[]\n");
}

TEST_F(AnalyticsCommandTest, StreamedJsonIsTheArrayDumpAndInvalidUtf8IsReplaced) {
    {
        UsageEventStore store;
        ASSERT_TRUE(store.Open(path));
        store.Append("record", "Bad\xC3", {{"record", "caf\xE9 \xFF"}}, {{"k", "\x80"}}, 1714780800000LL);
    }
    ASSERT_EQ(Run({}), 0);
    UsageEventStore store;
    ASSERT_TRUE(store.Open(path, true));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const UsageEventRow& r : store.Query({})) {
        nlohmann::ordered_json row;
        row["id"] = r.id;
        row["time_ms"] = r.timeMs;
        row["time"] = "";
        row["op"] = r.op;
        row["path"] = r.path;
        row["params"] = r.params;
        row["detail"] = r.detail;
        list.push_back(row);
    }
    const auto streamed = nlohmann::ordered_json::parse(out.str());
    ASSERT_EQ(streamed.size(), 4u);
    for (auto& row : list) row["time"] = streamed[static_cast<size_t>(row["id"].get<int>() - 1)]["time"];
    EXPECT_EQ(out.str(), list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    EXPECT_EQ(streamed[3]["path"], "Bad\xEF\xBF\xBD");
    ASSERT_EQ(Run({"--format", "csv"}), 0);
    EXPECT_NE(out.str().find("caf\xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos) << out.str();
}

TEST_F(AnalyticsCommandTest, ADamagedStoreExitsWithOne) {
    const std::string full = ReadFile(path);
    for (const std::string& bytes : {std::string("not a database at all") + std::string(5000, 'x'),
                                     full.substr(0, full.size() / 2), full.substr(0, 100) + std::string(8000, '\x55')}) {
        WriteFile(path, bytes);
        EXPECT_EQ(Run({}), 1) << bytes.size();
        EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
    }
}

}  // namespace

namespace {

// The store keeps the last 30 days and the newest 50,000 rows, and on a full disk gives up the older half.
TEST(UsageEventStoreTest, PruningKeepsTheRecentRowsOnly) {
    const std::string path = FreshTestDir("prune") + "/events.sqlite3";
    const int64_t now = 1800000000000LL;
    const int64_t day = 24LL * 3600 * 1000;
    eng::WallClock::Set(now);
    {
        UsageEventStore store;
        ASSERT_TRUE(store.Open(path));
        store.Append("record", "old", {}, {}, now - 40 * day);
    }
    FillEvents(path, 60000, now - day);  // 60,001 rows, one of them 40 days old
    {
        {
            UsageEventStore opened;
            ASSERT_TRUE(opened.Open(path));  // opening starts the prune beside the caller; closing waits for it
        }
        UsageEventStore store;
        ASSERT_TRUE(store.Open(path));
        store.Close();
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.Count(), UsageEventStore::kKeepRows);
        UsageEventFilter first;
        first.limit = 1;
        EXPECT_EQ(store.Query(first).at(0).params["n"], 10000);
        EXPECT_EQ(store.Prune(now), 0);
        EXPECT_TRUE(store.MakeRoom());
        EXPECT_EQ(store.Count(), UsageEventStore::kKeepRows / 2);
        std::error_code ec;
        EXPECT_LT(std::filesystem::file_size(path + "-wal", ec), 2u << 20) << "the log is cut back";
    }
    eng::WallClock::UseSystemClock();
}

// A page may send records of any size: each text is cut, a record still too large is dropped, and the
// store keeps only the newest records that fit in its bytes.
TEST(UsageEventStoreTest, RecordsAreCutToSizeAndTheStoreHeldToItsBytes) {
    const std::string path = FreshTestDir("bytes") + "/events.sqlite3";
    const int64_t now = 1800000000000LL;
    UsageEventStore store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.Append("record", "big", {{"dic", std::string(64 * 1024, 'x')}}, {}, now));
    const std::string kept = store.Query({}).at(0).params["dic"];
    EXPECT_LT(kept.size(), UsageEventStore::kMaxValueBytes + 32);
    EXPECT_NE(kept.find("(65536 bytes)"), std::string::npos) << kept.substr(kept.size() - 40);

    nlohmann::ordered_json wide = nlohmann::ordered_json::object();
    for (int k = 0; k < 40; ++k) wide["k" + std::to_string(k)] = std::string(1000, 'y');
    EXPECT_FALSE(store.Append("record", "wide", wide, {}, now));

    nlohmann::ordered_json page = nlohmann::ordered_json::object();
    for (int k = 0; k < 15; ++k) page["k" + std::to_string(k)] = std::string(1000, 'z');
    const int total = 800;  // about 12 MB of records
    for (int i = 0; i < total; ++i) {
        page["n"] = i;
        ASSERT_TRUE(store.Append("record", "page", page, {}, now + i));
    }
    store.Prune(now + total);
    int64_t bytes = 0;
    int newest = -1;
    for (const UsageEventRow& row : store.Query({})) {
        bytes += static_cast<int64_t>(row.path.size() + row.params.dump().size() + row.detail.dump().size());
        if (row.path == "page") newest = row.params["n"];
    }
    EXPECT_LE(bytes, UsageEventStore::kKeepBytes);
    EXPECT_GT(bytes, UsageEventStore::kKeepBytes / 2);
    EXPECT_EQ(newest, total - 1);
}

// Records wait in memory until a flush writes them together (to the pending file); a crash keeps what
// was flushed, whether it went into the table already or not. The store's own reads see the waiting ones.
TEST(UsageEventStoreTest, RecordsReachTheFileAtAFlush) {
    const std::string path = FreshTestDir("flush") + "/events.sqlite3";
    const int64_t now = eng::WallClock::NowMs() - 10000;  // recent: the opening's prune keeps them
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* store = new UsageEventStore();  // never closed, as in a crash
        if (!store->Open(path)) _exit(1);
        store->JoinPrune();  // the pruner of the open flushes when it ends: let it end before the crash's record
        for (int i = 0; i < 2; ++i) store->Append("record", "flushed", {{"n", i}}, {}, now + i);
        if (store->Count() != 2) _exit(2);  // into the table
        store->Append("record", "flushed", {{"n", 2}}, {}, now + 2);
        if (!store->Flush()) _exit(3);  // into the pending file
        store->Append("record", "waiting", {}, {}, now + 3);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    UsageEventStore store;
    ASSERT_TRUE(store.Open(path));
    const std::vector<UsageEventRow> rows = store.Query({});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].params["n"], 2);
    EXPECT_EQ(rows[2].timeMs, now + 2);
}

// A store of an older game (4 KiB pages, the event index) gets small pages from the pruner and keeps its rows.
TEST(UsageEventStoreTest, AnOlderFileIsRebuiltWithSmallPages) {
    const std::string path = FreshTestDir("pages") + "/events.sqlite3";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
                               "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
                               " op TEXT NOT NULL, path TEXT NOT NULL, params TEXT NOT NULL, detail TEXT NOT NULL);"
                               "CREATE INDEX events_path_time ON events(path, time_ms);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    eng::WallClock::Set(1800000000000LL);
    FillEvents(path, 500, 1800000000000LL - 1000);
    {
        UsageEventStore store;
        ASSERT_TRUE(store.Open(path));
        store.Append("record", "after", {}, {}, 1800000000000LL);
    }  // closing waits for the pruner
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto one = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int v = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            v = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return v;
    };
    EXPECT_EQ(one("PRAGMA page_size"), eng::kSmallPageSize);
    EXPECT_EQ(one("SELECT COUNT(*) FROM events"), 501);
    EXPECT_EQ(one("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'events_path_time'"), 0);
    // The table is rebuilt without AUTOINCREMENT, every id kept: the newest record still comes last.
    EXPECT_EQ(one("SELECT COUNT(*) FROM sqlite_master WHERE name = 'events' AND sql LIKE '%AUTOINCREMENT%'"), 0);
    EXPECT_EQ(one("SELECT MAX(id) FROM events"), 501);
    EXPECT_EQ(one("SELECT time_ms = 1800000000000 FROM events ORDER BY id DESC LIMIT 1"), 1);
    sqlite3_close(db);
    eng::WallClock::UseSystemClock();
}

// The autosave's batch is often a single record: it appends a few dozen bytes to the pending file and
// nothing to the SQLite file or its log; the pending file goes into the table once it has grown.
TEST(UsageEventStoreTest, ABatchOfOneRecordAppendsAFewBytes) {
    const std::string path = FreshTestDir("one_batch") + "/events.sqlite3";
    UsageEventStore store;
    ASSERT_TRUE(store.Open(path));
    store.JoinPrune();  // the opening's pruner writes pages of its own when it ends
    store.Append("record", "first", {}, {}, 1000);
    ASSERT_TRUE(store.Flush());
    const auto wal = std::filesystem::file_size(path + "-wal");
    const auto pending = std::filesystem::file_size(store.PendingPath());
    store.Append("record", "second", {{"n", 1}}, {}, 2000);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), wal);
    EXPECT_LE(std::filesystem::file_size(store.PendingPath()) - pending, 80u);
    int n = 2;
    while (std::filesystem::file_size(store.PendingPath()) > 0 && n < 10000) {
        store.Append("record", "more", {{"n", n}}, {}, 1000 + n++);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(std::filesystem::file_size(store.PendingPath()), 0u) << "never moved in";
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), wal);
    EXPECT_EQ(store.Count(), n);
}

// A kill after the pending records went into the table and before the pending file was emptied leaves
// them behind: opening writes none of them twice, and the next record's id comes after them.
TEST(UsageEventStoreTest, RecordsMovedInBeforeAKillAreNotWrittenTwice) {
    const std::string path = FreshTestDir("moved_twice") + "/events.sqlite3";
    const int64_t now = eng::WallClock::NowMs();  // recent: the opening's prune keeps them
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* store = new UsageEventStore();  // never closed, as in a kill
        if (!store->Open(path)) _exit(1);
        store->JoinPrune();
        for (int i = 0; i < 3; ++i) store->Append("record", "moved", {{"n", i}}, {}, now + i);
        store->Flush();
        const std::string bytes = ReadFile(store->PendingPath());
        if (store->Count() != 3) _exit(2);  // a read moves the pending file in first
        std::ofstream(store->PendingPath(), std::ios::binary | std::ios::trunc) << bytes;
        _exit(bytes.empty() ? 3 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    {
        UsageEventStore reader;  // the analytics command
        ASSERT_TRUE(reader.Open(path, true));
        EXPECT_EQ(reader.Query({}).size(), 3u);
    }
    UsageEventStore store;
    ASSERT_TRUE(store.Open(path));
    store.Append("record", "next", {}, {}, now + 5);
    const std::vector<UsageEventRow> rows = store.Query({});
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[size_t(i)].params["n"], i);
    EXPECT_EQ(rows[3].path, "next");
    EXPECT_EQ(rows[3].id, 4);
    EXPECT_EQ(std::filesystem::file_size(store.PendingPath()), 0u);
}

// A pending file that does not read past a point keeps the records before it: the file is renamed aside,
// said in the log, and the next records go to a fresh one. A torn last batch is only dropped.
TEST(UsageEventStoreTest, ADamagedPendingFileIsKeptAsideWithTheRecordsBeforeTheDamage) {
    const struct {
        const char* what;
        void (*damage)(std::string&);
        size_t kept;  // of the three batches
        bool aside;
    } cases[] = {
        {"a flipped byte in the second batch", [](std::string& b) { b[b.size() - 175] ^= 0x20; }, 1, true},
        {"not a pending file", [](std::string& b) { b = "garbage, not the game's" + std::string(64, '\1'); }, 0, true},
        {"half the last batch", [](std::string& b) { b.resize(b.size() - 9); }, 2, false},
    };
    const int64_t now = eng::WallClock::NowMs();  // recent: the opening's prune keeps them
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = FreshTestDir("pending_damage");
        const std::string path = dir + "/events.sqlite3";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto* store = new UsageEventStore();
            if (!store->Open(path)) _exit(1);
            store->JoinPrune();
            for (int i = 0; i < 3; ++i) {
                store->Append("record", "batch", {{"n", i}, {"pad", "0123456789012345678901234567890123456789"}}, {}, now + i);
                store->Flush();
            }
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::string bytes = ReadFile(path + "-pending");
        c.damage(bytes);
        std::ofstream(path + "-pending", std::ios::binary | std::ios::trunc) << bytes;
        std::string log;
        const int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view, std::string_view m) { log += std::string(m) + "\n"; });
        {
            // A reader (the analytics command) reads what the pending file holds, leaves it there, and says
            // when it could not read all of it.
            UsageEventStore reader;
            ASSERT_TRUE(reader.Open(path, true));
            UsageEventFilter since;
            since.sinceMs = now + 1;
            EXPECT_EQ(reader.Query(since).size(), c.kept > 0 ? c.kept - 1 : 0);
            EXPECT_EQ(ReadFile(path + "-pending"), bytes);
            EXPECT_EQ(log.find(path + "-pending is damaged") != std::string::npos, c.aside) << log;
            log.clear();
        }
        {
            UsageEventStore store;
            ASSERT_TRUE(store.Open(path));
            EXPECT_EQ(store.Count(), int64_t(c.kept)) << log;
            store.Append("record", "after", {}, {}, now + 5);
        }
        eng::Log::RemoveSink(sink);
        std::string aside;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find("-pending.corrupt-") != std::string::npos) aside = e.path().string();
        EXPECT_EQ(!aside.empty(), c.aside) << log;
        if (c.aside) {
            EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
            EXPECT_NE(log.find("moved to " + aside), std::string::npos) << log;
            EXPECT_EQ(ReadFile(aside), bytes);
        } else {
            EXPECT_NE(log.find("were cut short"), std::string::npos) << log;
        }
        UsageEventStore reopened;
        ASSERT_TRUE(reopened.Open(path));
        const std::vector<UsageEventRow> rows = reopened.Query({});
        ASSERT_EQ(rows.size(), c.kept + 1);
        for (size_t i = 0; i < c.kept; ++i) EXPECT_EQ(rows[i].params["n"], int(i));
        EXPECT_EQ(rows.back().path, "after");
    }
}

TEST(UsageEventStoreTest, DeviceIdIsMadeOnceAndKept) {
    const std::string path = FreshTestDir("device_id") + "/events.sqlite3";
    std::string first;
    {
        UsageEventStore store;
        ASSERT_TRUE(store.Open(path));
        first = store.DeviceId();
    }
    UsageEventStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(again.DeviceId(), first);
}

}  // namespace
