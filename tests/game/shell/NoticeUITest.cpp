// The notice box: which callback runs, in which order, and what a callback may do.
#include <string>
#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/TextConst.h"
#include "ShellFixture.h"

namespace {

class NoticeTest : public ShellFixture {
protected:
    NoticeUI& notice() { return *NoticeUI::instance; }
    void PressConfirm() { notice().confirmBtn->Press(); }
    void PressClose() { notice().closeBtn->Press(); }
    std::vector<std::string> calls;
};

TEST_F(NoticeTest, NoticeClosesThroughItsOneButtonAndRunsOnCloseOnce) {
    ASSERT_NE(NoticeUI::instance, nullptr);
    notice().OpenNotice("content", "title", [this] { calls.push_back("close"); });
    EXPECT_TRUE(notice().IsShowing());
    EXPECT_FALSE(notice().closeBtn->node()->activeSelf());
    EXPECT_EQ(notice().titleText->text(), "title");
    PressConfirm();
    EXPECT_FALSE(notice().IsShowing());
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    notice().OnCloseClick();  // a second close has nothing left to call
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NoticeTest, CallbackThatOpensTheNextNoticeKeepsTheNextNoticesCallbacks) {
    notice().OpenNotice("first", "t", [this] {
        calls.push_back("first close");
        notice().OpenConfirm(
            "second", "t", [this] { calls.push_back("second close"); }, [this] { calls.push_back("second confirm"); });
    });
    PressConfirm();
    ASSERT_TRUE(notice().IsShowing());
    EXPECT_EQ(notice().contentText->text(), "second");
    PressConfirm();
    EXPECT_EQ(calls, (std::vector<std::string>{"first close", "second confirm"}));
    EXPECT_FALSE(notice().IsShowing());
}

TEST_F(NoticeTest, ReopeningReplacesCallbacksAndTheEarlierOnesNeverRun) {
    notice().OpenConfirm(
        "a", "t", [this] { calls.push_back("a close"); }, [this] { calls.push_back("a confirm"); });
    notice().OpenShortNotice("b", "t", [this] { calls.push_back("b close"); });
    PressConfirm();
    EXPECT_EQ(calls, std::vector<std::string>{"b close"});
}

TEST_F(NoticeTest, DisabledConfirmOnlyLetsTheCloseButtonWork) {
    notice().OpenConfirm(
        "c", "t", [this] { calls.push_back("close"); }, [this] { calls.push_back("confirm"); }, false);
    EXPECT_FALSE(notice().confirmBtn->IsInteractable());
    EXPECT_TRUE(notice().closeBtn->node()->activeSelf());
    PressConfirm();
    EXPECT_TRUE(notice().IsShowing());
    PressClose();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST_F(NoticeTest, PanelHeightFollowsTheVariantAndDecorationsFollowIsPositive) {
    struct Case {
        const char* name;
        std::function<void(NoticeUI&)> open;
        float height;
        bool positive;
        bool picture;
    };
    // The picture notice comes first and last: the notice after it must not keep its picture.
    const std::vector<Case> cases = {
        {"picture", [](NoticeUI& n) { n.OpenPictureNotice("c", "t", "Sprites/GameScreen/tank_normal"); },
         NoticeUI::regularSize, true, true},
        {"no content", [](NoticeUI& n) { n.OpenNoContentNotice("t", {}, true); }, NoticeUI::noContentSize, true, false},
        {"short", [](NoticeUI& n) { n.OpenShortNotice("c", "t"); }, NoticeUI::shortSize, false, false},
        {"regular", [](NoticeUI& n) { n.OpenNotice("c", "t", {}, true); }, NoticeUI::regularSize, true, false},
        {"confirm", [](NoticeUI& n) { n.OpenConfirm("c", "t", {}, {}); }, NoticeUI::regularSize, false, false},
        {"picture again", [](NoticeUI& n) { n.OpenPictureNotice("c", "t", "Sprites/GameScreen/tank_normal"); },
         NoticeUI::regularSize, true, true},
        {"a missing picture", [](NoticeUI& n) { n.OpenPictureNotice("c", "t", "Sprites/none"); },
         NoticeUI::regularSize, true, false},
    };
    for (const Case& c : cases) {
        c.open(notice());
        EXPECT_FLOAT_EQ(notice().panelRect->sizeDelta.y, c.height) << c.name;
        EXPECT_EQ(notice().Stars->activeSelf(), c.positive) << c.name;
        EXPECT_EQ(notice().Light->activeSelf(), c.positive && !c.picture) << c.name;
        ASSERT_TRUE(notice().picture) << c.name;
        EXPECT_EQ(notice().picture->node()->activeSelf(), c.picture) << c.name;
    }
}

TEST_F(NoticeTest, TheVideoNotReadyNoticeSaysSo) {
    NoticeUI::ShowVideoNotReady();
    ASSERT_TRUE(notice().IsShowing());
    EXPECT_EQ(notice().contentText->text(), TextConst::VIDEO_NOT_READY);
    EXPECT_EQ(notice().titleText->text(), TextConst::VIDEO_NOT_READY_TITLE);
}

}  // namespace
