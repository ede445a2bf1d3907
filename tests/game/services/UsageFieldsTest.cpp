// A flat record (UsageFields) must leave the very row in the store that the same parameters as a map
// leave: the usage test screen, the analytics command and the backend upload read those texts.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "game/services/Nexo.h"
#include "game/services/Settings.h"
#include "game/services/UsageEventStore.h"
#include "TestSupport.h"

namespace {

struct StoredRow {
    std::string op, path, params, detail;
    int64_t timeMs = 0;
    bool operator==(const StoredRow&) const = default;
};

// The rows as the file holds them, byte for byte.
std::vector<StoredRow> RawRows(const std::string& file) {
    std::vector<StoredRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT op, path, params, detail, time_ms FROM events ORDER BY id", -1, &stmt, nullptr);
    auto text = [&](int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back({text(0), text(1), text(2), text(3), sqlite3_column_int64(stmt, 4)});
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> texts;
    bool withNumber;
};

TEST(UsageFields, StoreTheSameRowAsTheMap) {
    const std::string file = FreshTestDir("usage_fields") + "/events.sqlite3";
    eng::WallClock::Set(1714571107000LL);
    Nexo::Usage& usage = NEXO::Instance().Usage();
    usage.OpenStore(file);
    usage.Store().JoinPrune();
    ASSERT_TRUE(Settings::Set(SettingsKey::AesKey, "0123456789abcdef"));
    const std::string longText(UsageEventStore::kMaxValueBytes + 10, 'x');
    const std::vector<Case> cases = {
        {"plain", {{"record", "1"}, {"city", "Shanghai"}, {"currency", "9000000000"}}, true},
        {"escapes", {{"record", "say \"hi\"\\ \b\f\n\r\t end"}, {"ctl", std::string("\x01\x1f\x7f", 3)}}, false},
        {"utf-8", {{"record", "Zürich 東京 🐟"}, {"ключ", "значение"}}, true},
        {"bad utf-8", {{"record", "a\xff" "b"}, {"overlong", "\xc0\xaf"}, {"surrogate", "\xed\xa0\x80"}}, false},
        {"cut short", {{"record", "\xe4\xb8\xad"}, {"truncated", "ab\xe4\xb8"}}, false},
        {"long text", {{"record", longText}}, false},
        {"sensitive key", {{"record", "1"}, {"Token", "abc.def"}}, false},
        {"secret inside", {{"record", "key=0123456789abcdef"}}, false},
        {"key twice", {{"record", "1"}, {"record", "2"}}, false},
        {"empty", {}, false},
    };
    UsageFields fields;
    for (const Case& c : cases) {
        fields.Clear();
        for (const auto& [key, text] : c.texts) fields.Add(key, text);
        if (c.withNumber) fields.Add("slot_count", int64_t{-25});
        usage.record(c.name, fields);
        usage.record(c.name, fields.ToMap());
    }
    usage.CloseStore();  // everything into the table
    const std::vector<StoredRow> rows = RawRows(file);
    ASSERT_EQ(rows.size(), 2 * cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(rows[2 * i].path, cases[i].name);
        EXPECT_EQ(rows[2 * i].params, rows[2 * i + 1].params);
        EXPECT_TRUE(rows[2 * i] == rows[2 * i + 1]);
    }
    EXPECT_EQ(rows[0].params, R"({"record":"1","city":"Shanghai","currency":"9000000000","slot_count":-25})");
    EXPECT_EQ(rows[0].op, "record");
    EXPECT_EQ(rows[0].detail, "{}");
    Settings::ResetToDefaults();
    eng::WallClock::UseSystemClock();
}

TEST(UsageFields, WaitingRecordsKeepTheirOrderAcrossFlushes) {
    // The slots of a flushed batch are reused by the next appends; nothing of the earlier batch shows
    // through in the later one.
    const std::string file = FreshTestDir("usage_fields_batches") + "/events.sqlite3";
    UsageEventStore store;
    ASSERT_TRUE(store.Open(file));
    store.JoinPrune();
    const std::vector<std::string> texts = {R"({"record":"a long first text of the batch"})", R"({"r":"2"})",
                                            R"({"r":"3"})"};
    for (int batch = 0; batch < 3; ++batch) {
        // Each batch one shorter than the one before, so a reused slot once held a longer text.
        for (size_t i = 0; i + static_cast<size_t>(batch) < texts.size(); ++i)
            ASSERT_TRUE(store.AppendText("record", "batch" + std::to_string(batch), texts[(i + batch) % texts.size()],
                                         "{}", 1000 + batch));
        ASSERT_TRUE(store.Flush());
    }
    store.Close();
    const std::vector<StoredRow> rows = RawRows(file);
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"batch0", texts[0]}, {"batch0", texts[1]}, {"batch0", texts[2]},
        {"batch1", texts[1]}, {"batch1", texts[2]}, {"batch2", texts[2]}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].path, expected[i].first) << i;
        EXPECT_EQ(rows[i].params, expected[i].second) << i;
    }
}

}  // namespace
