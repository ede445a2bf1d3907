#include "game/services/AnalyticsCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/services/UsageEventStore.h"
#include "TestSupport.h"

namespace {

class AnalyticsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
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

}  // namespace

namespace {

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
