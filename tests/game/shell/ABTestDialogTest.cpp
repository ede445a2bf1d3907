/*
 * Checks the A/B test debug dialog on a headless engine, from the rows it is given to the answers
 * the helpers return. The fixture puts an in-memory store behind PersistenDataHelper before it
 * builds the dialog, so a toggle switched in a test can be read back as a stored integer. The same
 * choice then reaches ABTestHelper, which is a singleton and so has to be cleared after each test.
 */
#include "game/shell/ABTestDialog.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/ABTestHelper.h"
#include "game/services/DebugHelper.h"

namespace {

// Pads or cuts the list to five texts so that the fixed group fields can be filled by index. With
// {"0-off", "1-on"}, group3 to group5 become empty.
ABTestSData Row(std::string name, std::string div, std::string key, int count, std::vector<std::string> groups) {
    ABTestSData r;
    r.name = std::move(name);
    r.div = std::move(div);
    r.key = std::move(key);
    r.group_count = count;
    groups.resize(5);
    r.group1 = groups[0];
    r.group2 = groups[1];
    r.group3 = groups[2];
    r.group4 = groups[3];
    r.group5 = groups[4];
    return r;
}

class ABTestDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        PersistenDataHelper::SetStore(&store);
        store.SetInt("ABTEST_DIV_REBUILD", 0);
        eng::Node* canvas = engine.CreateNode("Canvas");
        canvas->AddComponent<eng::Canvas>();
        dialog = ABTestDialog::Build(canvas);
        dialog->SetRows({Row("Rebuild", "DIV_REBUILD", "ABTEST_DIV_REBUILD", 2, {"0-off", "1-on"}),
                         Row("Wide", "DIV_WIDE", "ABTEST_WIDE", 6, {"0-a", "1-b", "bad", "3-d", "4-e"})});
        dialog->Show();
        engine.StepFixed(1);
    }
    void TearDown() override {
        ABTestHelper::Instance().Answers().UseDebugChoices({});
        // Both helpers outlive the fixture, so choices left here would answer in the next test.
        ABTestAutoHelper::Instance().Answers().UseDebugChoices({});
        // The store is a member of the fixture; the global pointer must be dropped before it is
        // destroyed.
        PersistenDataHelper::SetStore(nullptr);
    }
    ABTestSubItem* Sub(size_t row, size_t group) { return dialog->Items()[row]->subItems[group].Get(); }

    eng::MemoryPrefStore store;
    eng::Engine engine;
    ABTestDialog* dialog = nullptr;
};

TEST_F(ABTestDialogTest, RowsShowTheirGroupsAndTheStoredChoice) {
    ASSERT_EQ(dialog->Items().size(), 2u);
    EXPECT_TRUE(Sub(0, 0)->toggle->isOn());
    EXPECT_FALSE(Sub(0, 1)->toggle->isOn());

    ASSERT_EQ(dialog->Items()[1]->subItems.size(), 6u);
    // "1-b" is split into the value 1 and the label "b".
    EXPECT_EQ(Sub(1, 1)->value, 1);
    EXPECT_EQ(Sub(1, 1)->label, "b");
    EXPECT_EQ(Sub(1, 2)->value, -1);  // unreadable group
    EXPECT_EQ(Sub(1, 5)->label, "");  // index 6 has no group text
    EXPECT_FALSE(store.HasKey("ABTEST_WIDE"));
}

TEST_F(ABTestDialogTest, ChoosingAGroupStoresItTurnsTheOthersOffAndAnswersInDebugMode) {
    Sub(0, 1)->toggle->SetIsOn(true);
    EXPECT_EQ(store.GetInt("ABTEST_DIV_REBUILD"), 1);
    EXPECT_FALSE(Sub(0, 0)->toggle->isOn());

    // The store already holds 1, but the choice does not count until debug mode is on.
    EXPECT_FALSE(ABTestHelper::Instance().HasRebuild());
    DebugHelper::Instance().setIsDebug(true);
    EXPECT_TRUE(ABTestHelper::Instance().HasRebuild());
}

}  // namespace
