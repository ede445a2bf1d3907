// The cash ledger of campaign players and the cash-out screens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/base/WallClock.h"
#include "engine/platform/WebView.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/economy/cashout/CashOutFeature.h"
#include "game/economy/cashout/CashOutScreens.h"
#include "game/economy/cashout/CoinDataManager.h"
#include "game/services/Settings.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/shell/share/EvaluateUI.h"
#include "game/shell/share/ShareFeature.h"
#include "game/shell/web/BridgeHelper.h"
#include "game/shell/web/WebViewController.h"

namespace {

constexpr int64_t kDay = 86400000;
constexpr int64_t kMay1Noon = 1714564800000;  // 2024-05-01 12:00 UTC

class CashOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        PersistenDataHelper::SetStore(&store);
        eng::WallClock::Set(kMay1Noon);
        auto f = std::make_unique<eng::StandInWebViewFactory>();
        views = f.get();
        eng::SetWebViews(std::move(f));
        engine = std::make_unique<eng::Engine>();
        engine->CreateNode("DialogCanvas");
        CashOutFeature::RegisterTemplates(*engine);
        ShareFeature::RegisterTemplates(*engine);
        eng::Random::InitState(7);
    }
    void TearDown() override {
        engine.reset();
        eng::SetWebViews(nullptr);
        Settings::ResetToDefaults();
        PersistenDataHelper::SetStore(nullptr);
        eng::WallClock::UseSystemClock();
    }
    CoinDataManager* Ledger() { return engine->CreateNode("CoinDataManager")->AddComponent<CoinDataManager>(); }
    void Campaign() { PersistenDataHelper::SetInt(BridgeHelper::KEY_NON_ORGANIC_CAMPAINUSER, 1); }

    eng::MemoryPrefStore store;
    eng::StandInWebViewFactory* views = nullptr;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(CashOutTest, DayOneCurveReachesSixAndStops) {
    CoinDataManager* m = Ledger();
    EXPECT_EQ(m->currentDayIndex, 1);
    EXPECT_GE(m->currentMaxCoinValue, 9.3f);
    EXPECT_LE(m->currentMaxCoinValue, 9.9f);
    for (int level : {4, 6, 7, 8, 10}) m->OnMerge(level, true);
    EXPECT_EQ(m->currentCoinCount, 0.0f);  // not a campaign player: nothing

    Campaign();
    for (int level : {4, 6, 7, 8, 10}) m->OnMerge(level, true);
    EXPECT_NEAR(m->currentCoinCount, 4.8f, 1e-5);
    for (int i = 0; i < 500; ++i) m->OnMerge(3, false);
    EXPECT_NEAR(m->currentCoinCount, 6.0f, 1e-5);  // 4.8 + 0.5 + 0.7
    for (int level : {4, 6, 7, 8, 10}) m->OnMerge(level, true);
    EXPECT_NEAR(m->currentCoinCount, 6.0f, 1e-5);
    EXPECT_NEAR(PersistenDataHelper::Store().GetFloat(CoinDataManager::kPlayerUserCoinData).value_or(-1.0f), 6.0f, 1e-5);
}

TEST_F(CashOutTest, CeilingHoldsTheValueAndPlayDaysCountDistinctDays) {
    PersistenDataHelper::SetFloat(CoinDataManager::kUserLTMAXValue, 9.9f);
    PersistenDataHelper::SetFloat(CoinDataManager::kPlayerUserCoinData, 9.85f);
    CoinDataManager* m = Ledger();
    EXPECT_FLOAT_EQ(m->currentMaxCoinValue, 9.9f);
    m->addCoinCount(0.1f, false);
    EXPECT_NEAR(m->currentCoinCount, 9.95f, 1e-5);  // below the ceiling before, so it may pass it
    m->addCoinCount(0.1f, false);
    EXPECT_NEAR(m->currentCoinCount, 9.95f, 1e-5);

    EXPECT_EQ(m->currentDayIndex, 1);
    eng::WallClock::Advance(5 * kDay);
    m->OnApplicationPause(false);
    EXPECT_EQ(m->currentDayIndex, 2);
    m->OnApplicationPause(false);
    EXPECT_EQ(m->currentDayIndex, 2);
}

TEST_F(CashOutTest, UnusableStoredValuesReadAsZero) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -3.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        PersistenDataHelper::SetFloat(CoinDataManager::kPlayerUserCoinData, bad);
        EXPECT_EQ(CoinDataManager::StoredValue(), 0.0f);
    }
}

TEST_F(CashOutTest, CashOutAnswersAlmostThereOutOfStockOrTheRedeemPage) {
    struct Case {
        float value;
        bool redeemOn;
        const char* want;
    };
    engine->CreateNode("Web")->AddComponent<WebViewController>();
    Settings::Set(SettingsKey::RedeemH5, "https://pages.finmerry.example/redeem");
    for (const Case& c : {Case{9.9f, false, "almost"}, Case{10.0f, false, "out"}, Case{12.5f, false, "out"},
                          Case{3.0f, true, "page"}}) {
        SCOPED_TRACE(c.value);
        PersistenDataHelper::SetFloat(CoinDataManager::kPlayerUserCoinData, c.value);
        PersistenDataHelper::SetInt(BridgeHelper::kshouldShowRedeemH5, c.redeemOn ? 1 : 0);
        const size_t pagesBefore = WebViewController::controller->OpenCount();
        CashOutUI* ui = CashOutUI::Instance();
        ASSERT_NE(ui, nullptr);
        ui->Show();
        EXPECT_EQ(ui->valueText->text(), "$" + CoinDataManager::Format(c.value));
        ui->OnClickCashOut();
        CashOutPopUpDialog* d = CashOutPopUpDialog::Instance();
        if (std::string(c.want) == "page") {
            EXPECT_EQ(WebViewController::controller->OpenCount(), pagesBefore + 1);
            EXPECT_FALSE(d->node()->activeSelf());
            continue;
        }
        EXPECT_TRUE(d->node()->activeSelf());
        const bool out = std::string(c.want) == "out";
        EXPECT_EQ(d->dialogType, out ? CashOutPopUpDialogType::OutOfStock : CashOutPopUpDialogType::AlmostThere);
        EXPECT_EQ(d->TitleText->text(), out ? "Sorry" : "Almost there!");
        d->OnClickOK();
        EXPECT_FALSE(d->node()->activeSelf());
    }
}

TEST_F(CashOutTest, ACashGainOpensThePopupWhoseClaimOffersTheRatingOnce) {
    Settings::Set(SettingsKey::ShowEvaluateDialog, "true");
    engine->CreateNode("Remote")->AddComponent<RemoteConfigManager>();
    Campaign();
    CoinDataManager* m = Ledger();
    m->OnMerge(4, true);
    GainGoldUI* g = GainGoldUI::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->node()->activeSelf());
    EXPECT_EQ(g->amountText->text(), "$0.5");
    g->OnClaimButton();
    EXPECT_FALSE(g->node()->activeSelf());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(GainGoldUI::kHasShownGainGoldDialogBefore), 1);
    EvaluateUI* e = EvaluateUI::Instance();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->node()->activeSelf());
    e->OnLaterButton();
    m->OnMerge(6, true);
    g->OnClaimButton();
    EXPECT_FALSE(e->node()->activeSelf());  // postponed by a day
}

}  // namespace
