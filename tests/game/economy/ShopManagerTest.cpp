// The house shop model: prices, the stored records of every city, rebuilds, and the gift time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/TimeUtils.h"
#include "game/data/StaticDataExtensions.h"
#include "game/economy/EconomyStore.h"
#include "game/economy/ShopManager.h"
#include "tests/game/economy/EconomyTestFixture.h"

namespace {

constexpr int64_t kNow = 1'800'000'000'000;

class ShopFixture : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Manager();
        Fresh();
    }
    void TearDown() override {
        ShopManager::Instance().Dispose();
        ShopManager::ResetForTests();
        EconomyFixture::TearDown();
    }
    // A new run: a new shop model over the same store.
    ShopManager& Fresh() {
        if (ShopManager::HasInstance()) {
            ShopManager::Instance().Dispose();
            ShopManager::ResetForTests();
        }
        ShopManager::Instance().Init();
        return ShopManager::Instance();
    }
    ShopManager& Shop() { return ShopManager::Instance(); }
};

TEST(ShopPrice, FirstTwoPurchasesCostTheBaseThenGrowAndNeverGoNegative) {
    EXPECT_EQ(ShopItem::PriceFor(600, 0), 600);
    EXPECT_EQ(ShopItem::PriceFor(600, 1), 600);
    EXPECT_EQ(ShopItem::PriceFor(600, 2), 732);
    const int64_t l30 = StaticDataExtensions::BasePriceOfLevel(30), l31 = StaticDataExtensions::BasePriceOfLevel(31);
    EXPECT_NEAR(static_cast<double>(l31) / static_cast<double>(l30), 2.8, 0.1);
    for (int32_t times : {500, 10000, std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(ShopItem::PriceFor(600, times), std::numeric_limits<int64_t>::max()) << times;
        EXPECT_EQ(ShopItem::PriceFor(l31, times), std::numeric_limits<int64_t>::max()) << times;
    }
}

TEST_F(ShopFixture, EveryCityKeepsItsRecordAcrossARestart) {
    EXPECT_EQ(store.mem.GetString("ShopInited"), "true");
    EXPECT_EQ(Shop().Citys, (std::vector<std::string>{"Shanghai", "Guangzhou"}));
    Shop().ItemOfLevel(1)->buyTimes = 2;
    Manager().ChangeCity("Guangzhou");
    ShopItem* gz = Shop().ItemOfLevel(3);
    ASSERT_NE(gz, nullptr);
    EXPECT_EQ(gz->id, 20003);
    gz->buyTimes = 5;
    gz->adUnlock = true;
    Shop().SaveToJson();

    Fresh();
    EXPECT_EQ(Shop().ItemOfLevel(3)->buyTimes, 5);
    EXPECT_TRUE(Shop().ItemOfLevel(3)->adUnlock);
    EXPECT_EQ(Shop().ItemsOf("Shanghai")[0].buyTimes, 2);
    // The record keeps its members in the order the game has always written.
    const std::string rec = *store.mem.GetString("GuangzhouShop");
    EXPECT_EQ(rec.substr(0, 121), R"({"shopItemDataList":[{"buyTimes":0,"id":20001,"name":"","level":0,"image":"","city":"","adUnlock":false,"unlocked":false})");
}

TEST_F(ShopFixture, ARebuildResetsOnlyItsOwnCity) {
    Shop().ItemOfLevel(2)->buyTimes = 3;
    Shop().ItemOfLevel(2)->adUnlock = true;
    Shop().ItemsOf("Guangzhou")[1].buyTimes = 4;
    Shop().Rebuild();
    EXPECT_EQ(Shop().ItemOfLevel(2)->buyTimes, 0);
    EXPECT_FALSE(Shop().ItemOfLevel(2)->adUnlock);
    EXPECT_EQ(Shop().ItemsOf("Guangzhou")[1].buyTimes, 4);
    Shop().SaveToJson();
    Fresh();
    EXPECT_EQ(Shop().ItemsOf("Shanghai")[1].buyTimes, 0);
    EXPECT_EQ(Shop().ItemsOf("Guangzhou")[1].buyTimes, 4);
}

TEST_F(ShopFixture, StoredRecordsItCannotFullyUseAreReadSafely) {
    const struct {
        const char* name;
        const char* record;
        int32_t level1BuyTimes;
        bool keptAside;
    } cases[] = {
        {"unknown ids dropped", R"({"shopItemDataList":[{"id":99999,"buyTimes":7},{"id":10001,"buyTimes":3}]})", 3, false},
        {"negative count reads 0", R"({"shopItemDataList":[{"id":10001,"buyTimes":-4}]})", 0, false},
        {"count beyond 32 bits clamped", R"({"shopItemDataList":[{"id":10001,"buyTimes":99999999999}]})",
         std::numeric_limits<int32_t>::max(), false},
        {"wrong member types ignored", R"({"shopItemDataList":[{"id":"10001","buyTimes":2},{"id":10001,"buyTimes":"x","adUnlock":1},7,null]})", 0, false},
        {"not JSON", "{shopItemDataList:", 0, true},
        {"wrong shape", R"([1,2,3])", 0, true},
        {"list is not a list", R"({"shopItemDataList":{"id":10001}})", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.mem.DeleteKey("ShanghaiShop_UNREADABLE");
        store.mem.SetString("ShanghaiShop", c.record);
        Fresh();
        ASSERT_EQ(Shop().ItemsOf("Shanghai").size(), 40u);
        EXPECT_EQ(Shop().ItemOfLevel(1)->buyTimes, c.level1BuyTimes);
        EXPECT_EQ(store.mem.HasKey("ShanghaiShop_UNREADABLE"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(store.mem.GetString("ShanghaiShop_UNREADABLE"), c.record);
        }
    }
    // A record stored as a number is kept aside too.
    store.mem.SetInt("GuangzhouShop", 5);
    Fresh();
    EXPECT_EQ(store.mem.GetInt("GuangzhouShop_UNREADABLE"), 5);
}

TEST_F(ShopFixture, AMissingLevelHasNoItem) {
    EXPECT_EQ(Shop().ItemOfLevel(0), nullptr);
    EXPECT_EQ(Shop().ItemOfLevel(41), nullptr);
    EXPECT_EQ(Shop().ItemOfLevel(40)->id, 10040);
}

TEST_F(ShopFixture, TheGiftTimeIsStoredAsTicksAndNeverFurtherThanTwoHoursAhead) {
    // Missing: now, stored.
    EXPECT_EQ(Shop().ShopNextGiftTime(), kNow);
    EXPECT_EQ(store.mem.GetString("ShopNextGiftTimeShanghai"), std::to_string(EconomyStore::MsToTicks(kNow)));
    EXPECT_EQ(EconomyStore::MsToTicks(0), 621355968000000000LL);
    Shop().ShopNextGiftTime(kNow + 3600'000);
    EXPECT_FALSE(Shop().shouldDisplayRedDot());
    // A clock set back a day: the box opens at most two hours from the new now.
    eng::WallClock::Set(kNow - 86'400'000);
    EXPECT_EQ(Shop().ShopNextGiftTime(), kNow - 86'400'000 + ShopManager::kGiftIntervalMs);
    eng::WallClock::Set(kNow);

    // Unreadable: now, kept aside, rewritten.
    store.mem.SetString("ShopNextGiftTimeGuangzhou", "soon");
    Manager().ChangeCity("Guangzhou");
    EXPECT_EQ(Shop().ShopNextGiftTime(), kNow);
    EXPECT_EQ(store.mem.GetString("ShopNextGiftTimeGuangzhou_UNREADABLE"), "soon");

    // The red dot: a level-5 discovery and a gift time that has come.
    Manager().currentCity().discoverRebuild = 4;
    EXPECT_FALSE(Shop().shouldDisplayRedDot());
    Manager().currentCity().discoverRebuild = 5;
    EXPECT_TRUE(Shop().shouldDisplayRedDot());
}

}  // namespace
