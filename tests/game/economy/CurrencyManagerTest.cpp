#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Node.h"
#include "game/board/CityRecord.h"
#include "game/core/EventManager.h"
#include "game/economy/AppUtility.h"
#include "tests/game/economy/EconomyTestFixture.h"

namespace {

using economytest::EconomyFixture;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(GetSuffix, ShortFormsAcrossTheDigitGroups) {
    const struct {
        int64_t in;
        const char* out;
    } cases[] = {
        {999, "999"},          {1000, "1.00K"},        {9999, "9.99K"},         {10000, "10.0K"},
        {99999, "99.9K"},      {100000, "100K"},       {999999, "999K"},        {1000000, "1.00M"},
        {12345, "12.3K"},      {1234567, "1.23M"},     {1000000000, "1.00B"},   {1000000000000, "1.00T"},
        {999999999999999, "999T"}, {1000000000000000, "1.00Qa"}, {1000000000000000000, "1.00Qi"},
        {kMax, "9.22Qi"},      {0, "0"},               {-5000, "-5000"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrencyManager::GetSuffix(c.in), c.out) << c.in;
}

TEST(AppUtilityPlus, SaturatesInsteadOfWrapping) {
    EXPECT_EQ(AppUtility::Plus(kMax - 5, 10), kMax);
    EXPECT_EQ(AppUtility::Plus(100, -30), 70);
    EXPECT_EQ(AppUtility::Minus(std::numeric_limits<int64_t>::min() + 1, 5), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(AppUtility::Minus(0, std::numeric_limits<int64_t>::min()), kMax);
}

TEST_F(EconomyFixture, FirstStartGives600AndAnUnvisitedCity500) {
    CurrencyManager& c = MakeCurrency();
    EXPECT_EQ(c.coins, 600);
    c.AddCoins(50);
    EXPECT_EQ(store.GetString("ShanghaiCOINS"), "650");

    Manager().ChangeCity("Guangzhou");
    EXPECT_EQ(c.coins, 500);
    c.SubCoins(120);
    EXPECT_EQ(store.GetString("GuangzhouCOINS"), "380");

    Manager().ChangeCity("Shanghai");
    EXPECT_EQ(c.coins, 650);
}

TEST_F(EconomyFixture, AddCoinsAppliesRebuildAndIncomeBuffMultiplier) {
    Manager().currentCity().rebuildCount = 2;
    EconomyHooks::SetIncomeBuffProvider([] { return 0.05f; });
    CurrencyManager& c = MakeCurrency();
    c.coins = 0;
    c.AddCoins(100);
    EXPECT_EQ(c.coins, 125);
    // Without buffs or rebuilds a credit is paid as it is.
    Manager().currentCity().rebuildCount = 0;
    EconomyHooks::SetIncomeBuffProvider(nullptr);
    c.AddCoins(7);
    EXPECT_EQ(c.coins, 132);
}

TEST_F(EconomyFixture, CreditsSaturateAtTheLargestBalance) {
    CurrencyManager& c = MakeCurrency();
    c.coins = kMax - 10;
    c.AddCoins(1000);
    EXPECT_EQ(c.coins, kMax);
    // A raw amount whose float product passes the range is held there too.
    Manager().currentCity().rebuildCount = 5;
    c.coins = 0;
    c.AddCoins(kMax);
    EXPECT_EQ(c.coins, kMax);
    EXPECT_EQ(store.GetString("ShanghaiCOINS"), "9223372036854775807");
}

TEST_F(EconomyFixture, UnreadableOrNegativeStoredBalanceIsKeptAside) {
    const struct {
        const char* stored;
        int64_t coins;
    } cases[] = {{"12abc", 600}, {"", 600}, {"-40", 0}, {"99999999999999999999", 600}};
    for (const auto& c : cases) {
        store.mem.DeleteAll();
        logs.clear();
        store.SetString("ShanghaiCOINS", c.stored);
        EXPECT_EQ(CurrencyManager::ReadCoins("Shanghai", CurrencyManager::kFirstStartCoins), c.coins) << c.stored;
        EXPECT_EQ(store.GetString("ShanghaiCOINS_UNREADABLE"), c.stored);
        EXPECT_EQ(store.GetString("ShanghaiCOINS"), std::to_string(c.coins));
        EXPECT_EQ(logs.size(), 1u) << c.stored;
    }
}

// A sale takes a fish off the board and credits its price; whenever the store is flushed (the coin
// manager's five-second flush, the life cycle's five-second save), what a crash would leave must hold
// both sides or neither: coins + the value of the fish on the board never changes.
TEST_F(EconomyFixture, ASaleReachesTheDiskWholeOrNotAtAll) {
    constexpr int64_t kPrice = 10;
    for (int i = 0; i < City::SLOT_COUNT; ++i) Manager().SetBuilding(i, House(10001));
    CurrencyManager& c = MakeCurrency();
    Manager().Save(true);
    const std::string cityKey = CityManager::CityDataKey("Shanghai");

    auto durableWorth = [&] {
        CityRecordResult r = CityRecord::FromJson(store.durable.GetString(cityKey).value_or(""), City{});
        int64_t worth = std::stoll(store.durable.GetString("ShanghaiCOINS").value_or("0"));
        for (int i = 0; i < City::SLOT_COUNT; ++i) worth += r.city.IsEmpty(i) ? 0 : kPrice;
        return worth;
    };
    const int64_t total = durableWorth();
    ASSERT_EQ(total, 600 + kPrice * City::SLOT_COUNT);

    // One sale every 13 frames walks the sale across every phase of the five-second flush cycle.
    int sold = 0;
    for (int frame = 1; frame <= 60 * 12; ++frame) {
        if (frame % 13 == 0 && sold < City::SLOT_COUNT) {
            Manager().SetBuilding(sold++, nullptr);
            c.AddCoins(kPrice);
        }
        if (frame % 300 == 0) Manager().Save(false);
        engine->StepFixed(1);
        ASSERT_EQ(durableWorth(), total) << "after frame " << frame;
    }
    EXPECT_EQ(sold, City::SLOT_COUNT);
    EXPECT_EQ(store.durable.GetString("ShanghaiCOINS"), std::to_string(600 + kPrice * City::SLOT_COUNT));
}

TEST_F(EconomyFixture, RebuildLeavesTheBalanceAtZeroWithOrWithoutAManager) {
    CurrencyManager& c = MakeCurrency();
    c.AddCoins(1000);
    Manager().Rebuild();
    EXPECT_EQ(c.coins, 0);
    EXPECT_EQ(store.GetString("ShanghaiCOINS"), "0");

    engine->Destroy(c.node());
    engine->StepFixed(1);
    store.SetString("ShanghaiCOINS", "777");
    Manager().Rebuild();
    EXPECT_EQ(store.GetString("ShanghaiCOINS"), "0");
}

TEST_F(EconomyFixture, ChangesReachTheDiskWithinFiveSecondsAndOnPause) {
    CurrencyManager& c = MakeCurrency();
    engine->StepFixed(1);
    const int before = store.flushes;
    c.AddCoins(5);
    engine->StepFixed(150);  // two and a half seconds
    EXPECT_EQ(store.flushes, before);
    engine->StepFixed(151);
    EXPECT_EQ(store.flushes, before + 1);
    c.AddCoins(5);
    engine->SendPause(true);
    EXPECT_EQ(store.flushes, before + 2);
}

}  // namespace
