#pragma once
// The daily task screen (template "TaskUI") and one row of it (TaskItem). The rows are rebuilt on
// every opening and again when a new day begins while the screen is open.
#include <cstdint>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"
#include "game/goals/GoalWidgets.h"

namespace eng {
class Node;
class Text;
class Button;
class UiImage;
}  // namespace eng

struct TaskSData;
class CustomProgress;

class TaskItem : public eng::Component {
public:
    eng::Handle<eng::Text> titleText, rewardText;
    eng::Handle<eng::UiImage> icon;
    eng::Handle<eng::Button> rewardBtn;
    eng::Handle<eng::Node> completeIcon;
    eng::Handle<CustomProgress> progress;
    const TaskSData* taskData = nullptr;

    void SetItem(const TaskSData* data);
    void RefreshUI();
    void OnClick();

    static void BuildTemplate(eng::Node& root);
    static constexpr const char* kTemplate = "TaskItem";
};

class TaskUI : public SingletonDialog<TaskUI> {
public:
    static constexpr const char* TypeName = "TaskUI";
    static constexpr float kRowHeight = 104;

    eng::Handle<eng::Node> itemParent, panel;
    eng::Vec2 panelSize{};

    void OnOpenBtnClick() { OnOpen(); }
    void OnOpen();
    void InitUI();
    void OnClose();
    void Update(float dt) override;
    int rowCount() const;

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;

private:
    void ClearRows();
    uint32_t shownSerial_ = 0;
    float pollTimer_ = 0;
    IncomeSeen income_;
};
