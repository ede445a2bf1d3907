// The notice box and the settings screen are singleton dialogs: one of each, built hidden on the dialog
// layer, kept across scene loads, and gone from `instance` the moment they are destroyed.
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/SettingsUI.h"
#include "ShellFixture.h"

namespace {

class ShellDialogsTest : public ShellFixture {
protected:
    eng::Node* dialogs() { return engine().Find("/DialogCanvas"); }
    int CopiesOf(const char* name) {
        int n = 0;
        for (size_t i = 0; i < dialogs()->childCount(); ++i) n += dialogs()->child(i)->name == name ? 1 : 0;
        return n;
    }
};

TEST_F(ShellDialogsTest, OneHiddenCopyOfEachOnThePersistentDialogLayer) {
    ASSERT_NE(NoticeUI::instance, nullptr);
    ASSERT_NE(SettingsUI::instance, nullptr);
    EXPECT_EQ(NoticeUI::Instance(), NoticeUI::instance);
    EXPECT_EQ(SettingsUI::Instance(), SettingsUI::instance);
    for (eng::Node* n : {NoticeUI::instance->node(), SettingsUI::instance->node()}) {
        SCOPED_TRACE(n->name);
        EXPECT_EQ(n->parent(), dialogs());
        EXPECT_FALSE(n->activeSelf());
        EXPECT_EQ(n->scene(), &engine().persistentScene());
    }
    ShellScreens::Attach(canvas_);  // the shell attaching again builds no second copy
    EXPECT_EQ(CopiesOf(NoticeUI::TypeName), 1);
    EXPECT_EQ(CopiesOf(SettingsUI::TypeName), 1);
}

TEST_F(ShellDialogsTest, SurvivesASceneLoad) {
    NoticeUI* notice = NoticeUI::instance;
    SettingsUI* settings = SettingsUI::instance;
    engine().RegisterScene("Elsewhere", [](eng::Engine& e, eng::Scene& s) { e.CreateRoot("Other", s); });
    ASSERT_TRUE(engine().LoadScene("Elsewhere"));
    Frames(2);
    EXPECT_EQ(NoticeUI::instance, notice);
    EXPECT_EQ(SettingsUI::instance, settings);
    notice->OpenNotice("still here", "t");
    EXPECT_TRUE(notice->IsShowing());
}

TEST_F(ShellDialogsTest, DestroyedDialogReadsNoneAtOnceAndIsBuiltAgainBelowTheLastThree) {
    eng::Node* old = NoticeUI::instance->node();
    engine().Destroy(old);
    EXPECT_EQ(NoticeUI::instance, nullptr);  // before its memory goes at the end of the frame
    EXPECT_FALSE(NoticeUI::HasInstance());
    Frames(1);
    for (const char* name : {"A", "B", "C"}) dialogs()->CreateChild(name);
    NoticeUI* again = NoticeUI::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(NoticeUI::instance, again);
    const size_t count = dialogs()->childCount();
    ASSERT_GE(count, 4u);
    EXPECT_EQ(dialogs()->child(count - 4), again->node());
    EXPECT_FALSE(again->node()->activeSelf());
    ASSERT_TRUE(again->confirmBtn);  // built from the template, hooks run
    again->OpenNotice("c", "t");
    EXPECT_TRUE(again->IsShowing());
}

}  // namespace
