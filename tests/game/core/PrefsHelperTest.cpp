#include <gtest/gtest.h>

#include <string>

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

TEST_F(PrefsHelperTest, GettersStoreTheirDefaultWhenAbsent) {
    EXPECT_TRUE(PersistenDataHelper::GetBool("flag", true));
    EXPECT_EQ(store.GetInt("flag"), 1);
    EXPECT_EQ(PersistenDataHelper::GetInt("n", 7), 7);
    EXPECT_EQ(PersistenDataHelper::GetFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(PersistenDataHelper::GetString("s", "Shanghai"), "Shanghai");
    EXPECT_EQ(store.GetString("s"), "Shanghai");
    // Present keys win over the default.
    EXPECT_TRUE(PersistenDataHelper::GetBool("flag", false));
    EXPECT_EQ(PersistenDataHelper::GetInt("n", 1), 7);
    PersistenDataHelper::SetBool("flag", false);
    EXPECT_EQ(store.GetInt("flag"), 0);
    EXPECT_FALSE(PersistenDataHelper::GetBool("flag", true));
}

TEST_F(PrefsHelperTest, WrongTypedKeyGivesTheDefaultAndKeepsItsValue) {
    store.SetString(PrefsDefine::CURRENT_CITY, "Guangzhou");
    EXPECT_EQ(PersistenDataHelper::GetInt(PrefsDefine::CURRENT_CITY, 3), 3);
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
