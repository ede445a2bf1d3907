// Every coin credit in the game is BoardLinks::AddCoins, whether or not the main scene's coin manager is up.
#include <gtest/gtest.h>

#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/main/FeatureLinks.h"
#include "tests/scene/SceneFixture.h"

namespace {

using CoinCreditTest = scenetest::SceneFixture;

// Ten rebuilds double the income. Without a coin manager (before the scene is built) the stored balance takes
// the credit with that multiplier; with one, the manager does, and the stored balance follows it.
TEST_F(CoinCreditTest, CreditsApplyTheIncomeMultiplierWithAndWithoutTheCoinManager) {
    InstallFeatureLinks();
    CityManager::Instance().currentCity().rebuildCount = 10;
    const int64_t stored = BoardLinks::Coins();
    BoardLinks::AddCoins(100);
    EXPECT_EQ(BoardLinks::Coins() - stored, 200);
    EXPECT_EQ(store.GetString("ShanghaiCOINS"), std::to_string(stored + 200));

    StartGame();
    CurrencyManager* cm = CurrencyManager::instance;
    ASSERT_NE(cm, nullptr);
    CityManager::Instance().currentCity().rebuildCount = 10;
    const int64_t before = cm->coins;
    BoardLinks::AddCoins(100);
    EXPECT_EQ(cm->coins - before, 200);
    EXPECT_EQ(BoardLinks::Coins(), cm->coins);
}

}  // namespace
