// What a new player sees on the board: the income label against the coins really credited, the chest
// button's label when the board is full, and the debug screen's shortcuts.
#include <string>

#include "SceneFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/board/HouseSpawner.h"
#include "game/board/LevelProgress.h"
#include "game/services/DebugHelper.h"
#include "game/main/DebugUI.h"
#include "game/shell/LanguageSelect.h"
#include "game/shell/RouterManager.h"

using scenetest::SceneFixture;

namespace {

constexpr int kFish = 10000;  // Shanghai's ids are 10000 + level

Building Packed(int level) { return Building(kFish + level, false, ChestType::normal); }

int64_t LabelRate(eng::Node* label) {
    const std::string text = label->GetComponent<eng::Text>()->text();
    return std::stoll(text.substr(0, text.find('/')));
}

}  // namespace

// Six closed level-1 chests open at the start; the label counts every one of them, so over 25 seconds the
// coins rise by what it says.
TEST_F(SceneFixture, TheIncomeLabelMatchesTheCoinsCredited) {
    StoreBoard({{0, Packed(1)}, {1, Packed(1)}, {2, Packed(1)}, {3, Packed(1)}, {4, Packed(1)}, {5, Packed(1)}});
    StartGame();
    eng::Node* label = Find("/Canvas/TopBar/Income/Value");
    ASSERT_NE(label, nullptr);
    const int64_t rate = LabelRate(label);
    EXPECT_EQ(rate, CityManager::Instance().GetIncrease());
    const int64_t before = BoardLinks::Coins();
    Seconds(25);
    const int64_t credited = BoardLinks::Coins() - before;
    // Each house pays every 2.5 s: ten payouts each in 25 s, give or take the one at the edge.
    EXPECT_NEAR(static_cast<double>(credited), static_cast<double>(rate) * 25, static_cast<double>(rate) * 2.5)
        << "label " << label->GetComponent<eng::Text>()->text() << ", credited " << credited;
}

// The debug screen opens by its route over the settings screen; Confirm applies the fields that hold a
// number and leaves the others; the mystery-level limits reach the city only in debug mode.
TEST_F(SceneFixture, TheDebugScreenAppliesItsFieldsAndTheMysteryLimitsReachTheCity) {
    StartGame();
    ASSERT_TRUE(RouterManager::HasRoute(Route::DebugUI));
    RouterManager::Open(Route::DebugUI);
    Frames(2);
    eng::Node* screen = Find("/DialogCanvas/DebugUI");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->activeInHierarchy());
    DebugUI* ui = screen->GetComponent<DebugUI>();
    ui->mKelpLevel->SetText("3");
    ui->mMoney->SetText("1000");
    ui->mWatchVideoCount->SetText("abc");
    const int64_t coins = BoardLinks::Coins();
    ui->Confirm();
    Frames(2);
    EXPECT_FALSE(screen->activeInHierarchy());
    EXPECT_EQ(CityNow().spawnLevel, 3);
    EXPECT_EQ(BoardLinks::Coins(), coins + 1000);
    EXPECT_EQ(DebugHelper::Instance().mWatchVideoCount, 0);
    EXPECT_EQ(ui->mKelpLevel->text(), "");
    EXPECT_EQ(ui->mWatchVideoCount->text(), "abc") << "a field that was not used keeps its text";

    // A spawn level past the table's last is kept to the last.
    ui->mKelpLevel->SetText("999");
    ui->Confirm();
    EXPECT_EQ(CityNow().spawnLevel, 40);

    CityNow().discoverRebuild = 12;
    EXPECT_EQ(CityManager::Instance().GetMaxMysteryLevel(), 9);  // 12 - 3
    DebugHelper::Instance().mLimitLevel12 = 14;
    DebugHelper::Instance().mLessThan3 = 5;
    EXPECT_EQ(CityManager::Instance().GetMaxMysteryLevel(), 9) << "overrides count only in debug mode";
    DebugHelper::Instance().setIsDebug(true);
    EXPECT_EQ(CityManager::Instance().GetMaxMysteryLevel(), 12);  // below the limit of 14
    CityNow().discoverRebuild = 15;
    EXPECT_EQ(CityManager::Instance().GetMaxMysteryLevel(), 10);  // 15 - 5
    DebugHelper::Instance().setIsDebug(false);
    DebugHelper::Instance().mLimitLevel12 = 0;
    DebugHelper::Instance().mLessThan3 = 0;

    // The golden egg lands on the board.
    RouterManager::Open(Route::DebugUI);
    ui->GoldenEggClick();
    Frames(2);
    bool egg = false;
    for (const auto& b : CityNow().buildings) egg |= b && b->type == ChestType::goldenEgg;
    EXPECT_TRUE(egg);

    // "Level up" raises one level, from a bare level 1 and from partway through a level, and the city's
    // experience is then exactly what the new level starts at.
    for (const int32_t partway : {0, 5}) {
        SCOPED_TRACE(partway);
        LevelProgress* lp = LevelProgress::instance;
        ASSERT_NE(lp, nullptr);
        if (partway > 0) lp->AddXP(partway);
        const int32_t level = CityNow().level;
        ui->LevelUpClick();
        EXPECT_EQ(CityNow().level, level + 1);
        EXPECT_EQ(lp->currentLevel, level + 1);
        EXPECT_EQ(CityNow().exp, LevelProgress::getTotalExpByLevel(level + 1));
    }
}

// The settings' language row steps through the twelve languages by their own names; the choice is stored
// under GAME_LANGUAGE and every open label, on the board and on the settings screen, reads it at once.
TEST_F(SceneFixture, TheLanguageRowTranslatesEveryOpenLabelAtOnce) {
    ASSERT_TRUE(LanguageSelect::SetForcedLanguage("en"));
    StartGame();
    auto text = [&](const std::string& path) { return Find(path)->GetComponent<eng::Text>()->text(); };
    Tap("/Canvas/TopBar/SettingsButton");
    Seconds(0.5f);
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/LangRow/Name"), "English");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/Title"), "Settings");

    Tap("/DialogCanvas/SettingsUI/Panel/LangRow/Next");
    EXPECT_EQ(PersistenDataHelper::Store().GetString("GAME_LANGUAGE"), "de");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/LangRow/Name"), "Deutsch");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/Title"), "Einstellungen");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/NotiRow/Label"), "Benachrichtigung");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/Version").rfind("Version:", 0), 0u);
    EXPECT_EQ(text("/Canvas/RightBar/Task/Label"), "Tägliche Aufgaben");
    EXPECT_EQ(text("/Canvas/TopBar/LevelBar/Level"), "Stufe 1");

    // Back past the first language to the last, and a code the table has not is refused.
    Tap("/DialogCanvas/SettingsUI/Panel/LangRow/Prev");
    Tap("/DialogCanvas/SettingsUI/Panel/LangRow/Prev");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/LangRow/Name"), "Tiếng Việt");
    EXPECT_EQ(text("/DialogCanvas/SettingsUI/Panel/Title"), "Cài đặt");
    EXPECT_FALSE(LanguageSelect::Choose("xx"));
    EXPECT_EQ(PersistenDataHelper::Store().GetString("GAME_LANGUAGE"), "vi");
    Tap("/DialogCanvas/SettingsUI/Panel/LangRow/Next");
    EXPECT_EQ(text("/Canvas/RightBar/Task/Label"), "Daily Tasks");
    LanguageSelect::SetForcedLanguage("");
}

// A toast is drawn over everything for about two seconds and never takes the touch under it.
TEST_F(SceneFixture, TheLockedCityAnswersWithAToastThatLeavesTheBoardFree) {
    StartGame();
    Tap("/Canvas/RightBar/CitySelector/GuangzhouBtn");
    eng::Node* toast = Find("/ToastCanvas/Toast");
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->activeInHierarchy());
    EXPECT_EQ(Find("/ToastCanvas/Toast/Text")->GetComponent<eng::Text>()->text(), "Guangzhou opens at level 10");
    eng::Node* hit = engine->input().Raycast(Centre("/ToastCanvas/Toast"));
    EXPECT_TRUE(hit == nullptr || hit->Path().rfind("/ToastCanvas", 0) != 0) << hit->Path();
    Seconds(1.5f);
    EXPECT_TRUE(toast->activeInHierarchy());
    Seconds(0.8f);
    EXPECT_FALSE(toast->activeInHierarchy());
}
