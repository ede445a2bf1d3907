#include "game/goals/TaskUI.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/TaskManager.h"
#include "game/goals/GoalsLinks.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

// ------------------------------------------------------------------------------------------ TaskItem

void TaskItem::SetItem(const TaskSData* data) {
    taskData = data;
    RefreshUI();
}

void TaskItem::RefreshUI() {
    if (!taskData) return;
    TaskManager& tm = TaskManager::Instance();
    const auto type = ParseTaskType(taskData->type);
    const int32_t current = type ? tm.GetProgressByType(*type) : 0;
    if (progress) {
        progress->SetMax(taskData->target);
        progress->SetCurrent(current);
    }
    if (titleText)
        titleText->SetText(StringFormat(StaticDataManager::TranslateTitle(taskData->title), taskData->target));
    if (icon && !icon->SetSpritePath("Sprites/Task/" + taskData->icon)) icon->sprite = nullptr;
    const bool got = tm.IsTaskGotToday(*taskData);
    if (rewardBtn) {
        rewardBtn->node()->SetActive(!got);
        rewardBtn->SetInteractable(current >= taskData->target);
    }
    if (completeIcon) completeIcon->SetActive(got);
    if (rewardText) rewardText->SetText(BoardLinks::GetSuffix(TaskManager::RewardOf(*taskData)));
}

void TaskItem::OnClick() {
    if (!taskData || TaskManager::Instance().IsTaskGotToday(*taskData)) return;
    UsageAnalytics::Record("Marivane_DailyTaskPage_Claim_Click", taskData->id);
    if (TaskManager::Instance().GetReward(*taskData)) {
        GoalsLinks::Current().FlyCoins(rewardBtn ? rewardBtn->node() : node());
        RefreshUI();
    }
}

void TaskItem::BuildTemplate(eng::Node& root) {
    root.sizeDelta = {560, TaskUI::kRowHeight};
    ShellUi::Image(&root, "Bg", "Sprites/UI/panel", {560, TaskUI::kRowHeight}, {}, GoalUi::kRowColor);
    ShellUi::Image(&root, "IconBg", "Sprites/UI/level_frame", {84, 84}, {-225, 0});
    auto* item = root.AddComponent<TaskItem>();
    item->icon = ShellUi::Image(&root, "Icon", "", {70, 70}, {-225, 0});
    item->titleText = ShellUi::Label(&root, "Title", "", {262, 40}, {-44, -24}, 24, eng::TextAlign::Left, GoalUi::kDarkText);
    item->progress = GoalUi::ProgressBar(&root, "Progress", {250, 30}, {-50, 22});
    eng::Text* rt = nullptr;
    eng::Button* claim = GoalUi::ClaimButton(&root, {190, 0}, &rt);
    item->rewardText = rt;
    item->rewardBtn = claim;
    eng::Node* done = ShellUi::Image(&root, "Complete", "Sprites/UI/check", {64, 64}, {190, 0})->node();
    done->SetActive(false);
    item->completeIcon = done;
    eng::Handle<TaskItem> h(item);
    claim->onClick.AddListener([h] {
        if (TaskItem* i = h.Get()) i->OnClick();
    });
}

// -------------------------------------------------------------------------------------------- TaskUI

void TaskUI::OnDialogAwake() {
    panel = node()->Find("Panel");
    itemParent = node()->Find("Panel/List/Content");
    if (panel) panelSize = panel->sizeDelta;
    GoalUi::OnClick(node()->Find("Panel/CloseBtn"), [this] { OnClose(); });
}

void TaskUI::OnOpen() {
    if (ABTestHelper::Instance().UseNewTaskMode()) {
        RouterManager::Open("QuestUI");
        UsageAnalytics::Record("NewQuest_RightInto_Click");
        return;
    }
    node()->SetAsLastSibling();
    Show();
    InitUI();
    UsageAnalytics::Record("Marivane_DailyTaskPage_Show");
}

void TaskUI::ClearRows() { GoalUi::DestroyChildren(itemParent.Get()); }

void TaskUI::InitUI() {
    if (panel) panel->sizeDelta = {panelSize.x, panelSize.y - 64};
    TaskManager& tm = TaskManager::Instance();
    tm.IsDateChange();
    tm.Init();
    tm.dateChange = false;
    shownSerial_ = tm.resetSerial();
    ClearRows();
    eng::Node* parent = itemParent.Get();
    if (!parent) return;
    for (const auto& [type, task] : tm.taskSDatas) {
        eng::Node* row = engine().Instantiate(TaskItem::kTemplate, parent);
        if (!row) continue;
        row->localScale = {1, 1};
        if (auto* item = row->GetComponent<TaskItem>()) item->SetItem(task);
    }
}

int TaskUI::rowCount() const {
    int n = 0;
    if (eng::Node* parent = itemParent.Get())
        for (auto& c : parent->children())
            if (!c->destroyed()) ++n;
    return n;
}

void TaskUI::Update(float dt) {
    if (income_.Changed())
        if (eng::Node* rows = itemParent.Get())
            for (auto& c : rows->children())
                if (auto* row = c->GetComponent<TaskItem>()) row->RefreshUI();
    // A new day while the screen is open: yesterday's rows must not stay claimable.
    pollTimer_ += dt;
    if (pollTimer_ < 1.0f) return;
    pollTimer_ = 0;
    TaskManager& tm = TaskManager::Instance();
    tm.CouldTaskReward();
    if (tm.resetSerial() != shownSerial_) InitUI();
}

void TaskUI::OnClose() {
    Hide();
    ClearRows();
}

void TaskUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Daily Tasks", {620, 1100});
    ShellUi::ScrollList(panel, "List", {580, 940}, {0, 40}, 8);
    root.AddComponent<TaskUI>();
    root.SetActive(false);
}
