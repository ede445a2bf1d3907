// Routes, the no-slot tip, the dialog watcher, the click counter and the dialog opening animation.
#include <string>
#include <vector>

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/core/EventArgs.h"
#include "game/services/ABTestHelper.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ClickController.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeUI.h"
#include "ShellFixture.h"

namespace {

int g_upgradeIndex = -1;
void OnGridUpgrade(void*, EventArgs* a) { g_upgradeIndex = static_cast<GridUpgradeArgs*>(a)->index; }

class RouterTest : public ShellFixture {
protected:
    void TearDown() override {
        ABTestHelper::Instance().Answers().ClearOverrides();
        ShellFixture::TearDown();
    }
};

TEST_F(RouterTest, RouteWithoutAScreenDoesNothingUntilTheScreenRegisters) {
    RouterManager& r = RouterManager::Get();
    EXPECT_FALSE(RouterManager::Open(Route::TaskUI));
    r.OpenTask();  // logs, no crash

    std::vector<std::string> opened;
    RouterManager::RegisterRoute(Route::TaskUI, [&](bool) { opened.push_back("task"); });
    RouterManager::RegisterRoute(Route::AutoMerge, [&](bool) { opened.push_back("auto"); });
    RouterManager::RegisterRoute(Route::AutoMergeNew, [&](bool) { opened.push_back("auto new"); });
    RouterManager::RegisterRoute(Route::CloseEggDialog, [&](bool icon) { opened.push_back(icon ? "egg icon" : "egg"); });
    r.OpenTask();
    r.OpenAutoMerge();
    ABTestHelper::Instance().Answers().SetOverride("IsNewAutoMergeUI", 1);
    r.OpenAutoMerge();
    r.CloseEggDialog(true);
    EXPECT_EQ(opened, (std::vector<std::string>{"task", "auto", "auto new", "egg icon"}));

    RouterManager::UnregisterRoute(Route::TaskUI);
    EXPECT_FALSE(RouterManager::HasRoute(Route::TaskUI));
}

TEST_F(RouterTest, TheABTestRouteBuildsItsDialogOnceAndShowsIt) {
    ASSERT_TRUE(RouterManager::HasRoute(Route::ABTestDialog));
    RouterManager::Get().ShowABTestDialog();
    Frames(1);
    eng::Node* dialog = engine().Find("/DialogCanvas/ABTestDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->activeSelf());
    dialog->SetActive(false);
    RouterManager::Get().ShowABTestDialog();
    EXPECT_TRUE(dialog->activeSelf());
    int copies = 0;
    for (auto& child : engine().Find("/DialogCanvas")->children()) copies += child->name == "ABTestDialog";
    EXPECT_EQ(copies, 1);
}

TEST_F(RouterTest, NoSlotTipOffersTheVideoSlotOrShowsTheNotice) {
    struct Case {
        int tipsType;
        int gridCount;
        int adSlot;  // the board's next video tank, -1 when none is left
        bool offer;
    };
    const Case cases[] = {{3, 10, 17, true}, {1, 24, 17, true}, {3, 25, 17, false}, {1, 30, 17, false},
                          {2, 10, 17, false}, {0, 10, 17, false}, {3, 10, -1, false}};
    constexpr int kNotPublished = -100;
    EventManager::Instance().AddEventListener(EventDefine::GridUpgradeClick, &OnGridUpgrade);
    for (const Case& c : cases) {
        ABTestHelper::Instance().Answers().SetOverride("GetNoSlotTipsType", c.tipsType);
        RouterLinks::Current().gridCount = [c] { return c.gridCount; };
        RouterLinks::Current().adGridSlot = [c] { return c.adSlot; };
        NoticeUI::instance->node()->SetActive(false);
        g_upgradeIndex = kNotPublished;
        RouterManager::Get().ShowNoSlotTip();
        EXPECT_EQ(g_upgradeIndex, c.offer ? c.adSlot : kNotPublished) << c.tipsType << "/" << c.gridCount << "/" << c.adSlot;
        EXPECT_EQ(NoticeUI::instance->IsShowing(), !c.offer) << c.tipsType << "/" << c.gridCount << "/" << c.adSlot;
        if (!c.offer) {
            EXPECT_EQ(NoticeUI::instance->contentText->text(), "There aren't enough fishtank.");
        }
    }
    EventManager::Instance().RemoveEventListener(EventDefine::GridUpgradeClick, &OnGridUpgrade);
}

TEST_F(RouterTest, DialogWatcherReportsPresenceChanges) {
    ASSERT_NE(DialogManager::Instance, nullptr);
    EXPECT_FALSE(DialogManager::Instance->isDialogPresent());
    NoticeUI::instance->OpenNotice("c", "t");
    Frames(1);
    EXPECT_TRUE(DialogManager::Instance->isDialogPresent());
    NoticeUI::instance->OnCloseClick();
    std::vector<bool> changes;
    DialogManager::Instance->CheckDialogShowOrHide([&](bool p) { changes.push_back(p); });
    DialogManager::Instance->CheckDialogShowOrHide([&](bool p) { changes.push_back(p); });
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(RouterTest, ClickCounterTellsSingleDoubleAndTripleApart) {
    eng::Node* n = engine().CreateRoot("Clicker", engine().mainScene());
    auto* cc = n->AddComponent<ClickController>();
    std::string log;
    cc->onAtLeastOneClick.AddListener([&] { log += "1"; });
    cc->onSingleClick.AddListener([&] { log += "S"; });
    cc->onDoubleClick.AddListener([&] { log += "D"; });
    cc->onTripleClick.AddListener([&] { log += "T"; });

    cc->Click();
    Seconds(0.1f);
    EXPECT_EQ(log, "1");
    Seconds(0.2f);
    EXPECT_EQ(log, "1S");

    log.clear();
    cc->Click();
    Seconds(0.2f);
    cc->Click();  // inside the window: the single is cancelled, a fresh window starts
    Seconds(0.2f);
    EXPECT_EQ(log, "1");
    Seconds(0.1f);
    EXPECT_EQ(log, "1D");

    log.clear();
    cc->Click();
    cc->Click();
    cc->Click();
    EXPECT_EQ(log, "1T");
    Seconds(0.5f);
    EXPECT_EQ(log, "1T");  // nothing left pending
}

TEST_F(RouterTest, DialogOpeningPlaysOnRealTimeAndEndsAtRest) {
    eng::Node* box = engine().Find("/DialogCanvas/NoticeUI/Box");
    ASSERT_NE(box, nullptr);
    const eng::Vec2 rest = box->anchoredPosition;
    eng::Node* from = canvas_->Find("TopBar");
    box->GetComponent<BaseDialog>()->startFromTheObject = from;
    eng::Time::SetTimeScale(0);
    NoticeUI::instance->OpenNotice("c", "t");
    Frames(2);
    EXPECT_LT(box->localScale.x, 0.5f);
    EXPECT_LT(box->opacity, 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(box->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(box->opacity, 1.0f);
    EXPECT_NEAR(box->anchoredPosition.x, rest.x, 0.01f);
    EXPECT_NEAR(box->anchoredPosition.y, rest.y, 0.01f);
    eng::Time::SetTimeScale(1);
}

}  // namespace
