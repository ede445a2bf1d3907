// The board's layout on the real main scene: which tanks show at each level, and that the zoomed grid
// keeps every shown tank on the canvas between the top and the bottom bar; what the shell asks the board.
#include "SceneFixture.h"
#include "game/core/EventArgs.h"
#include "game/economy/CurrencyManager.h"
#include "game/main/MainScene.h"
#include "game/shell/RouterLinks.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SettingsLinks.h"

using scenetest::SceneFixture;

TEST_F(SceneFixture, EveryShownTankStaysBetweenTheBarsAtEveryZoomStep) {
    // One level in each zoom step, and both ends.
    for (const int level : {1, 3, 4, 7, 10, 11, 15, 16, 19, 20}) {
        SCOPED_TRACE(level);
        StoreBoard({}, level);
        StartGame();
        const eng::Rect canvas = Find("/Canvas")->WorldRect();
        const eng::Rect top = Find("/Canvas/TopBar")->WorldRect();
        const eng::Rect bottom = Find("/Canvas/BottomBar")->WorldRect();
        int shown = 0, adTanks = 0;
        for (int i = 0; i < MainScene::kSlotCount; ++i) {
            ItemSlot* s = Slot(i);
            ASSERT_NE(s, nullptr);
            if (!s->node()->activeInHierarchy()) continue;
            ++shown;
            if (s->isADGrid) ++adTanks;
            const eng::Rect r = s->node()->WorldRect();
            EXPECT_GE(r.x, canvas.x) << i;
            EXPECT_LE(r.x + r.w, canvas.x + canvas.w) << i;
            EXPECT_GE(r.y, top.y + top.h) << i;
            EXPECT_LE(r.y + r.h, bottom.y) << i;
        }
        // Six tanks at level 1, one more per level, and the next one as the AD tank below level 20.
        EXPECT_EQ(shown, 5 + level + (level < 20 ? 1 : 0));
        EXPECT_EQ(adTanks, level < 20 ? 1 : 0);
        StopGame();
    }
}

TEST_F(SceneFixture, SixRowsOfFourWithFiveInTheBottomRow) {
    StoreBoard({}, 20);
    StartGame();
    auto centre = [&](int i) { return Slot(i)->node()->WorldRect().Center(); };
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        for (int col = 1; col < 4; ++col) {
            EXPECT_NEAR(centre(row * 4 + col).y, centre(row * 4).y, 0.01f);
            EXPECT_GT(centre(row * 4 + col).x, centre(row * 4 + col - 1).x);
        }
        EXPECT_GT(centre((row + 1) * 4).y, centre(row * 4).y);
    }
    for (int i = 21; i < 25; ++i) EXPECT_NEAR(centre(i).y, centre(20).y, 0.01f);
    // The rows of four sit centred over the row of five.
    EXPECT_NEAR((centre(16).x + centre(19).x) / 2, centre(22).x, 0.01f);
    EXPECT_EQ(MainScene::LevelToUnlock(5), 1);
    EXPECT_EQ(MainScene::LevelToUnlock(6), 2);
    EXPECT_EQ(MainScene::LevelToUnlock(24), 20);
}

TEST_F(SceneFixture, TheShellAsksTheBoardForItsTanksAndTheCoinsForTheTestCode) {
    StoreBoard({}, 3);
    StartGame();
    EXPECT_EQ(RouterLinks::Current().GridCount(), 8);
    EXPECT_EQ(RouterLinks::Current().AdGridSlot(), 8);

    // The no-slot tip offers the AD tank by its index.
    int offered = -2;
    struct Listener {
        int* out;
        void On(void*, EventArgs* a) {
            if (auto* g = dynamic_cast<GridUpgradeArgs*>(a)) *out = g->index;
        }
    } listener{&offered};
    EventManager::Instance().AddEventListener(EventDefine::GridUpgradeClick, &listener, &Listener::On);
    RouterManager::Get().ShowNoSlotTip();
    EventManager::Instance().RemoveEventListener(EventDefine::GridUpgradeClick, &listener, &Listener::On);
    EXPECT_EQ(offered, 8);

    const int64_t before = CurrencyManager::instance->coins;
    SettingsLinks::Current().AddTestCoins(5000);
    EXPECT_EQ(CurrencyManager::instance->coins - before, 5000);

    StopGame();
    StoreBoard({}, 20);
    StartGame();
    EXPECT_EQ(RouterLinks::Current().AdGridSlot(), -1);  // nothing left to open by video
    EXPECT_EQ(RouterLinks::Current().GridCount(), 25);
}

// The bottom row stands on the four-wide grid of the rows above while four or fewer of its tanks show,
// and widens to five, centred, once the fifth opens.
TEST_F(SceneFixture, TheBottomRowLinesUpWithTheRowsAboveUntilItsFifthTankOpens) {
    for (const int level : {16, 17, 18}) {
        SCOPED_TRACE(level);
        StoreBoard({}, level);
        StartGame();
        engine->RunLayout();
        int shown = 0;
        for (int col = 0; col < 5; ++col) {
            eng::Node* n = Slot(20 + col)->node();
            if (!n->activeInHierarchy()) continue;
            ++shown;
            EXPECT_NEAR(n->WorldRect().Center().x, Slot(16 + col)->node()->WorldRect().Center().x, 0.01f) << col;
        }
        EXPECT_EQ(shown, level - 14) << "its open tanks and the AD tank";
        StopGame();
    }
    StoreBoard({}, 19);
    StartGame();
    engine->RunLayout();
    auto centre = [&](int i) { return Slot(i)->node()->WorldRect().Center().x; };
    EXPECT_NEAR(centre(22), (centre(16) + centre(19)) / 2, 0.01f);
    EXPECT_NEAR(centre(20), centre(16) - 122 * Find("/Canvas/Board")->localScale.x / 2, 0.5f);
}
