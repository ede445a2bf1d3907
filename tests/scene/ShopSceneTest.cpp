// The house shop on the real main scene: the quick-buy button's purchase, cycle and offers, and the shop
// screen with its entries and gift box.
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/data/BuildingSData.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyShop.h"
#include "game/economy/MonoShopManager.h"
#include "game/economy/QuikShop.h"
#include "game/economy/ShopManager.h"
#include "tests/scene/EconomySceneFixture.h"

namespace {

constexpr const char* kQuickBuy = "/Canvas/BottomBar/QuikShop/BuyBtn";

class ShopSceneTest : public scenetest::EconomySceneFixture {
protected:
    int Houses(int32_t level) const {
        int n = 0;
        for (int i = 0; i < MainScene::kSlotCount; ++i)
            if (MergeHouse* h = HouseAt(i); h && h->buildingLevel() == level) ++n;
        return n;
    }
    static Building Open(int32_t level) { return Building(10000 + level, true, ChestType::normal); }
};

TEST_F(ShopSceneTest, QuickBuyOnAFirstStartCostsSixHundredAndIsKeptOverARestart) {
    StartGame();
    ASSERT_NE(QuikShop::instance, nullptr);
    EXPECT_EQ(QuikShop::instance->currentShopState, ShopState::normal);
    EXPECT_EQ(TextAt(std::string(kQuickBuy) + "/Description"), "600");
    const int64_t coins = CurrencyManager::instance->coins;
    const int before = Houses(1);
    const int32_t bought = CityNow().buyCount;
    Tap(kQuickBuy);
    EXPECT_EQ(CurrencyManager::instance->coins - coins, -600);
    EXPECT_EQ(Houses(1), before + 1);
    EXPECT_EQ(CityNow().buyCount, bought + 1);
    EXPECT_EQ(ShopManager::Instance().ItemOfLevel(1)->buyTimes, 1);
    Seconds(1.5f);  // the next flush takes the balance, the board and the shop record together
    KillAndRestart();
    EXPECT_EQ(ShopManager::Instance().ItemOfLevel(1)->buyTimes, 1);
    EXPECT_EQ(Houses(1), before + 1);
    EXPECT_EQ(CityNow().buyCount, bought + 1);
}

TEST_F(ShopSceneTest, AFullBoardSpendsNothing) {
    StoreBoard({{0, Open(1)}, {1, Open(2)}, {2, Open(3)}, {3, Open(4)}, {4, Open(5)}, {5, Open(6)}});
    PersistenDataHelper::SetString("ShanghaiCOINS", "100000");
    StartGame();
    const int64_t coins = CurrencyManager::instance->coins;
    const int32_t bought = CityNow().buyCount;
    Tap(kQuickBuy);
    // The houses keep producing; nothing was spent and no purchase counted.
    EXPECT_GE(CurrencyManager::instance->coins, coins);
    EXPECT_EQ(CityNow().buyCount, bought);
    EXPECT_EQ(ShopManager::Instance().ItemOfLevel(QuikShop::DefaultLevel())->buyTimes, 0);
}

TEST_F(ShopSceneTest, TheButtonCyclesBetweenCoinsAndAFreeOfferAndAfterADiscoveryOffersAnUnlock) {
    StartGame();
    QuikShop& q = *QuikShop::instance;
    Seconds(41);  // the first change keeps the coin price and schedules the free offer
    EXPECT_EQ(q.currentShopState, ShopState::normal);
    EXPECT_EQ(q.nextShopState, ShopState::free);
    Seconds(40);
    EXPECT_EQ(q.currentShopState, ShopState::free);
    EXPECT_EQ(TextAt(std::string(kQuickBuy) + "/Description"), "Free");
    EXPECT_TRUE(Showing(std::string(kQuickBuy) + "/Video"));
    Seconds(20);
    EXPECT_EQ(q.currentShopState, ShopState::normal);

    // Discoveries: level 4 changes nothing, level 5 offers the unlock for 20 seconds.
    for (int32_t level : {4, 5}) {
        BuildingSData row;
        row.id = 10000 + level;
        row.level = level;
        MergeDiscoverArgs args;
        args.building = &row;
        EventManager::Instance().DispatchEvent(EventDefine::MergeDiscover, nullptr, &args);
        EXPECT_EQ(q.currentShopState, level == 4 ? ShopState::normal : ShopState::unlock) << level;
    }
    EXPECT_EQ(TextAt(std::string(kQuickBuy) + "/Description"), "Unlock");
    Seconds(21);
    EXPECT_EQ(q.currentShopState, ShopState::normal);
}

TEST_F(ShopSceneTest, AFreeHouseByVideoComesAfterTheVideoAndTheCoinPriceReturnsForFortySeconds) {
    StartWithVideos();
    QuikShop& q = *QuikShop::instance;
    q.currentShopState = ShopState::free;
    q.Refresh();
    const int before = Houses(1);
    const int32_t bought = CityNow().buyCount;
    const int64_t coins = CurrencyManager::instance->coins;
    Tap(kQuickBuy);
    EXPECT_EQ(CityNow().buyCount, bought);  // nothing before the video
    WatchVideo(30);
    EXPECT_EQ(CityNow().buyCount, bought + 1);
    EXPECT_GE(Houses(1), before + 1);
    EXPECT_GE(CurrencyManager::instance->coins, coins);  // nothing spent
    EXPECT_EQ(ShopManager::Instance().ItemOfLevel(1)->buyTimes, 0);
    EXPECT_EQ(q.currentShopState, ShopState::normal);
    EXPECT_EQ(q.nextShopState, ShopState::free);
}

TEST_F(ShopSceneTest, TheShopScreenOnAFirstStartSellsLevelOneAndLocksTheRest) {
    StartGame();
    Tap("/Canvas/BottomBar/ShopBtn");
    MonoShopManager& shop = *MonoShopManager::instance;
    ASSERT_TRUE(shop.IsShowing());
    ASSERT_FALSE(shop.monoShopItems.empty());
    MonoShopItem* first = shop.monoShopItems.front().Get();
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(first->Kind(), "coins");
    for (size_t i = 1; i < shop.monoShopItems.size(); ++i) {
        MonoShopItem* e = shop.monoShopItems[i].Get();
        EXPECT_EQ(e->Kind(), "locked") << e->level;
        EXPECT_EQ(e->shopNameText->text(), "????");
    }
    EXPECT_EQ(shop.giftBoxItem->giftText->text(), "Get Lv.5 Fish to unlock gift box");
    EXPECT_FALSE(shop.giftBoxItem->freeButton->node()->activeSelf());
    shop.CloseClicked();
    EXPECT_FALSE(shop.IsShowing());
}

TEST_F(ShopSceneTest, EntriesFollowTheBestDiscoveryAndTheGiftBoxCountsDown) {
    StartGame();
    City& c = CityNow();
    c.discoverRebuild = 10;
    c.spawnLevel = 2;
    MonoShopManager& shop = *MonoShopManager::instance;
    shop.Show();
    // The city has 30 levels or more; the three highest are never listed.
    const size_t levels = ShopManager::Instance().CurrentItems().size();
    ASSERT_EQ(shop.monoShopItems.size(), levels - 3 - 1);
    int videos = 0;
    for (auto& h : shop.monoShopItems) {
        MonoShopItem* e = h.Get();
        const std::string kind = e->Kind();
        if (e->level <= 6) EXPECT_TRUE(kind == "coins" || kind == "video") << e->level;
        else if (e->level == 7) EXPECT_EQ(kind, "unlock");
        else EXPECT_EQ(kind, "locked") << e->level;
        // Fish already discovered (up to level 10) keep their names while locked for buying; the rest do not.
        EXPECT_EQ(e->shopNameText->text() == "????", e->level > 10) << e->level;
        if (kind == "video") {
            ++videos;
            EXPECT_GE(e->level, 4);
            EXPECT_LE(e->level, 6);
        }
    }
    EXPECT_EQ(videos, 1);
    // d reached 5 with no gift time yet: the box is ready at once.
    EXPECT_TRUE(shop.giftBoxItem->freeButton->node()->activeSelf());
    EXPECT_TRUE(ShopManager::Instance().shouldDisplayRedDot());
    shop.OnFreeGetButtonClicked();
    EXPECT_FALSE(ShopManager::Instance().shouldDisplayRedDot());
    Frames(2);
    EXPECT_FALSE(shop.giftBoxItem->freeButton->node()->activeSelf());
    EXPECT_EQ(shop.giftBoxItem->countDownText->text(), "02:00:00");
    eng::WallClock::Set(eng::WallClock::NowMs() + 7201 * 1000LL);
    Frames(2);
    EXPECT_TRUE(shop.giftBoxItem->freeButton->node()->activeSelf());
}

TEST_F(ShopSceneTest, CoinPacksPayWhatTheyShow) {
    StartGame();
    CityNow().level = 3;
    ASSERT_NE(CurrencyShop::instance, nullptr);
    CurrencyShop& packs = *CurrencyShop::instance;
    packs.Show();
    const int64_t expected[] = {3000, 18000, 72000, 288000};
    for (int i = 0; i < CurrencyShop::kPackCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CurrencyShop::PackCoins(packs.baseValue, i), expected[i]);
        EXPECT_EQ(packs.currencyText[static_cast<size_t>(i)]->text(), CurrencyManager::GetSuffix(expected[i]));
        const int64_t before = CurrencyManager::instance->coins;
        packs.BuyCoin(i);
        EXPECT_EQ(CurrencyManager::instance->coins - before, expected[i]);
    }
}

}  // namespace
