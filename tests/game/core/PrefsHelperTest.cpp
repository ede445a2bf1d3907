#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "game/core/KelpPersistenDataHelper.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/PrefsDefine.h"

namespace {

// Counts flushes, to see which operations write through to disk.
class CountingStore : public eng::MemoryPrefStore {
public:
    bool Flush() override {
        ++flushes;
        return true;
    }
    int flushes = 0;
};

class PrefsHelperTest : public ::testing::Test {
protected:
    void SetUp() override { PersistenDataHelper::SetStore(&store); }
    void TearDown() override { PersistenDataHelper::SetStore(nullptr); }
    CountingStore store;
};

TEST_F(PrefsHelperTest, ReadsStoreTheirDefaultWhenAbsent) {
    EXPECT_TRUE(PersistenDataHelper::ReadBool("flag", true));
    EXPECT_EQ(store.GetInt("flag"), 1);
    EXPECT_EQ(PersistenDataHelper::ReadInt("n", 0, 10, 7), 7);
    EXPECT_EQ(PersistenDataHelper::ReadFloat("f", 0, 1, 0.5f), 0.5f);
    EXPECT_EQ(PersistenDataHelper::ReadString("s", "Shanghai"), "Shanghai");
    EXPECT_EQ(store.GetString("s"), "Shanghai");
    // Present keys win over the default.
    EXPECT_TRUE(PersistenDataHelper::ReadBool("flag", false));
    EXPECT_EQ(PersistenDataHelper::ReadInt("n", 0, 10, 1), 7);
    PersistenDataHelper::SetBool("flag", false);
    EXPECT_EQ(store.GetInt("flag"), 0);
    EXPECT_FALSE(PersistenDataHelper::ReadBool("flag", true));
}

TEST_F(PrefsHelperTest, AddIntLeavesAKeyOfAnotherTypeAlone) {
    store.SetString(PrefsDefine::CURRENT_CITY, "Guangzhou");
    EXPECT_TRUE(PersistenDataHelper::AddInt(PrefsDefine::CURRENT_CITY, 1, 0));
    EXPECT_EQ(store.GetString(PrefsDefine::CURRENT_CITY), "Guangzhou");
}

TEST_F(PrefsHelperTest, AddIntAndItsSentinel) {
    EXPECT_FALSE(PersistenDataHelper::AddInt(PersistenKeys::video_level, 1, 1));
    EXPECT_EQ(store.GetInt("video_level"), 1);
    EXPECT_TRUE(PersistenDataHelper::AddInt(PersistenKeys::video_level, 1, 1));
    EXPECT_EQ(store.GetInt("video_level"), 2);

    EXPECT_FALSE(PersistenDataHelper::AddInt(PersistenKeys::PlayGuardSushiTimes, 1, PersistenDataHelper::kNoDefault));
    EXPECT_FALSE(store.HasKey("PlayGuardSushiTimes"));
    EXPECT_FALSE(PersistenDataHelper::AddInt("zero", 5, 0));  // the number is not added to the default
    EXPECT_EQ(store.GetInt("zero"), 0);

    store.SetInt("big", INT32_MAX - 1);
    EXPECT_TRUE(PersistenDataHelper::AddInt("big", 5));
    EXPECT_EQ(store.GetInt("big"), INT32_MAX);
}

TEST_F(PrefsHelperTest, WithoutASetStoreTheHelpersUseMemory) {
    PersistenDataHelper::SetStore(nullptr);
    PersistenDataHelper::SetInt("k", 4);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("k"), 4);
    PersistenDataHelper::DeleteKey("k");
    EXPECT_FALSE(PersistenDataHelper::HasKey("k"));
}

class VideoUsageTest : public PrefsHelperTest {
protected:
    void SetUp() override {
        PrefsHelperTest::SetUp();
        KelpPersistenDataHelper::Init();  // empty map from the empty store
    }
};

TEST_F(VideoUsageTest, CountsAreStoredAsJsonAndFlushed) {
    EXPECT_EQ(store.GetString("Key_VideoUsage"), "{}");
    KelpPersistenDataHelper::showVideo("ShopFree");
    KelpPersistenDataHelper::showVideo("Turntable");
    KelpPersistenDataHelper::showVideo("ShopFree");
    EXPECT_EQ(store.GetString("Key_VideoUsage"),
              R"({"ShopFree":{"all":2,"lv":2},"Turntable":{"all":1,"lv":1}})");
    EXPECT_EQ(store.flushes, 3);

    KelpPersistenDataHelper::ResetLevel();
    EXPECT_EQ(KelpPersistenDataHelper::GetVideoUsageStr(),
              R"({"ShopFree":{"all":2,"lv":0},"Turntable":{"all":1,"lv":0}})");
    // ResetLevel alone does not write.
    EXPECT_EQ(store.GetString("Key_VideoUsage"), R"({"ShopFree":{"all":2,"lv":2},"Turntable":{"all":1,"lv":1}})");

    KelpPersistenDataHelper::Init();  // a restart reads the stored map back
    EXPECT_EQ(KelpPersistenDataHelper::VideoUsage().at("ShopFree").at("lv"), 2);
}

TEST_F(VideoUsageTest, UnreadableStoredMapIsKeptAsideAndCountingStartsOver) {
    for (const char* bad : {"{\"ShopFree\":{\"all\":2,", "[1,2]", "{\"a\":{\"all\":\"x\"}}", "{\"a\":5}",
                            "{\"a\":{\"all\":99999999999}}"}) {
        store.SetString("Key_VideoUsage", bad);
        KelpPersistenDataHelper::Init();
        EXPECT_TRUE(KelpPersistenDataHelper::VideoUsage().empty()) << bad;
        EXPECT_EQ(store.GetString("Key_VideoUsage_Unreadable"), bad);
        EXPECT_EQ(store.GetString("Key_VideoUsage"), "{}");
    }
    KelpPersistenDataHelper::showVideo("x");
    EXPECT_EQ(store.GetString("Key_VideoUsage"), R"({"x":{"all":1,"lv":1}})");
}

}  // namespace

namespace {

class CheckedReadTest : public PrefsHelperTest {
protected:
    void SetUp() override {
        PrefsHelperTest::SetUp();
        eng::Log::SetStderrEnabled(false);
        sink = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        eng::Log::RemoveSink(sink);
        eng::Log::SetStderrEnabled(true);
        PrefsHelperTest::TearDown();
    }
    std::vector<std::string> logs;
    int sink = 0;
};

// Every checked read: what was stored, what the read gives, what stays in the key and what is kept aside.
TEST_F(CheckedReadTest, NumbersOfTheWrongKindOrOutOfRangeAreKeptAsideAndRepaired) {
    using V = eng::PrefValue;
    const struct {
        const char* what;
        std::optional<V> stored;
        std::function<V()> read;
        V result;
        bool keptAside;
    } cases[] = {
        {"int in range", V{5}, [] { return V{PersistenDataHelper::ReadInt("k", 0, 10, 1)}; }, V{5}, false},
        {"int absent", std::nullopt, [] { return V{PersistenDataHelper::ReadInt("k", 0, 10, 1)}; }, V{1}, false},
        {"int below", V{-3}, [] { return V{PersistenDataHelper::ReadInt("k", 0, 10, 1)}; }, V{0}, true},
        {"int above", V{INT32_MAX}, [] { return V{PersistenDataHelper::ReadInt("k", 1, 40, 1)}; }, V{40}, true},
        {"int as text", V{std::string("7")}, [] { return V{PersistenDataHelper::ReadInt("k", 0, 10, 1)}; }, V{1}, true},
        {"bool 2", V{2}, [] { return V{PersistenDataHelper::ReadBool("k", false) ? 1 : 0}; }, V{1}, true},
        {"int64 text", V{std::string("9000000000")},
         [] { return V{std::to_string(PersistenDataHelper::ReadInt64("k", 0, INT64_MAX, 3))}; },
         V{std::string("9000000000")}, false},
        {"int64 garbage", V{std::string("12abc")},
         [] { return V{std::to_string(PersistenDataHelper::ReadInt64("k", 0, 100, 3))}; }, V{std::string("3")}, true},
        {"int64 negative", V{std::string("-1")},
         [] { return V{std::to_string(PersistenDataHelper::ReadInt64("k", 0, 100, 3))}; }, V{std::string("0")}, true},
        {"int64 as float", V{2.5f}, [] { return V{std::to_string(PersistenDataHelper::ReadInt64("k", 0, 100, 3))}; },
         V{std::string("3")}, true},
        {"float in range", V{0.5f}, [] { return V{PersistenDataHelper::ReadFloat("k", 0, 1, 0.25f)}; }, V{0.5f}, false},
        {"float infinite", V{std::numeric_limits<float>::infinity()},
         [] { return V{PersistenDataHelper::ReadFloat("k", 0, 1, 0.25f)}; }, V{0.25f}, true},
        {"float above", V{1e30f}, [] { return V{PersistenDataHelper::ReadFloat("k", 0, 1, 0.25f)}; }, V{1.0f}, true},
        {"float as text", V{std::string("x")}, [] { return V{PersistenDataHelper::ReadFloat("k", 0, 1, 0.25f)}; },
         V{0.25f}, true},
        {"text", V{std::string("Guangzhou")}, [] { return V{PersistenDataHelper::ReadString("k", "Shanghai")}; },
         V{std::string("Guangzhou")}, false},
        {"text as int", V{3}, [] { return V{PersistenDataHelper::ReadString("k", "Shanghai")}; },
         V{std::string("Shanghai")}, true},
    };
    for (const auto& c : cases) {
        store.DeleteAll();
        logs.clear();
        if (c.stored) std::visit([&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) store.SetString("k", v);
                else if constexpr (std::is_same_v<T, float>) store.SetFloat("k", v);
                else store.SetInt("k", v);
            }, *c.stored);
        EXPECT_EQ(c.read(), c.result) << c.what;
        EXPECT_EQ(store.Get("k"), c.result) << c.what << ": the key holds the value read";
        EXPECT_EQ(store.Get("k_UNREADABLE").has_value(), c.keptAside) << c.what;
        if (c.keptAside) {
            EXPECT_EQ(store.Get("k_UNREADABLE"), c.stored) << c.what;
        }
        EXPECT_EQ(logs.size(), c.keptAside ? 1u : 0u) << c.what;
        // Once repaired, the key reads quietly.
        logs.clear();
        c.read();
        EXPECT_TRUE(logs.empty()) << c.what;
    }
    store.SetInt("k", 12);  // a 64-bit key may still hold a plain int from an older save
    EXPECT_EQ(PersistenDataHelper::ReadInt64("k", 0, 100, 3), 12);
}

TEST_F(CheckedReadTest, JsonRecordsThatDoNotParseOrAreRefusedAreKeptAside) {
    auto isObject = [](const nlohmann::ordered_json& j) { return j.is_object() && j.contains("n"); };
    EXPECT_FALSE(PersistenDataHelper::ReadJson("r", isObject));
    store.SetString("r", "");
    EXPECT_FALSE(PersistenDataHelper::ReadJson("r", isObject));
    EXPECT_TRUE(logs.empty());

    for (const char* bad : {"{\"n\":", "[1]", "{}"}) {
        store.SetString("r", bad);
        EXPECT_FALSE(PersistenDataHelper::ReadJson("r", isObject)) << bad;
        EXPECT_EQ(store.GetString("r_UNREADABLE"), bad);
        EXPECT_FALSE(store.HasKey("r"));
    }
    EXPECT_EQ(logs.size(), 3u);
    store.SetInt("r", 4);
    EXPECT_FALSE(PersistenDataHelper::ReadJson("r"));
    EXPECT_EQ(store.GetInt("r_UNREADABLE"), 4);

    PersistenDataHelper::SetJson("r", {{"n", "caf\xC3"}});  // a broken byte is replaced, not thrown on
    const auto read = PersistenDataHelper::ReadJson("r", isObject);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["n"], "caf\xEF\xBF\xBD");
}

// A copy kept aside is never written over: each incident keeps its own, newest first, up to the bound;
// the same damage seen again is not kept twice.
TEST_F(CheckedReadTest, KeptCopiesAreNeverOverwrittenAndTheOldestGoesFirst) {
    store.SetString("k_UNREADABLE", "KEPT");
    for (const char* bad : {"a", "b", "b", "c"}) {
        store.SetString("k", bad);
        EXPECT_EQ(PersistenDataHelper::ReadInt("k", 0, 9, 1), 1) << bad;
    }
    EXPECT_EQ(store.GetString(PersistenDataHelper::KeptCopyKey("k", 1)), "c");
    EXPECT_EQ(store.GetString(PersistenDataHelper::KeptCopyKey("k", 2)), "b");
    EXPECT_EQ(store.GetString(PersistenDataHelper::KeptCopyKey("k", 3)), "a");
    EXPECT_EQ(PersistenDataHelper::KeptCopyKey("k", 2), "k_UNREADABLE_2");
    EXPECT_FALSE(store.HasKey(PersistenDataHelper::KeptCopyKey("k", PersistenDataHelper::kKeptCopies + 1)));
    EXPECT_EQ(logs.size(), 4u);  // the repeat says where it is already kept
}

TEST_F(PrefsHelperTest, FlushWritersPutTheirStateInBeforeEachFlush) {
    int state = 1;
    int owner = 0;
    PersistenDataHelper::AddFlushWriter(&owner, [&] { PersistenDataHelper::SetInt("state", state); });
    state = 2;
    EXPECT_TRUE(PersistenDataHelper::Save());
    EXPECT_EQ(store.GetInt("state"), 2);
    EXPECT_EQ(store.flushes, 1);
    PersistenDataHelper::RemoveFlushWriter(&owner);
    state = 3;
    PersistenDataHelper::Save();
    EXPECT_EQ(store.GetInt("state"), 2);
}

}  // namespace
