#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Node.h"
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

TEST_F(EconomyFixture, UnreadableStoredBalanceFallsBackToTheDefault) {
    store.SetString("ShanghaiCOINS", "12abc");
    EXPECT_EQ(MakeCurrency().coins, 600);
    EXPECT_EQ(CountLogs("not a whole number"), 1);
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

TEST_F(EconomyFixture, ChangesReachTheDiskWithinASecondAndOnPause) {
    CurrencyManager& c = MakeCurrency();
    engine->StepFixed(1);
    const int before = store.flushes;
    c.AddCoins(5);
    engine->StepFixed(30);  // half a second
    EXPECT_EQ(store.flushes, before);
    engine->StepFixed(31);
    EXPECT_EQ(store.flushes, before + 1);
    c.AddCoins(5);
    engine->SendPause(true);
    EXPECT_EQ(store.flushes, before + 2);
}

}  // namespace
