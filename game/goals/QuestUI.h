#pragma once
// The quest screen (template "QuestUI", the new task mode's task button) and the goal tip bar at the
// left edge (QuestTipUI) that announces a finished quest or a claimable achievement.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/SingletonDialog.h"
#include "game/goals/GoalWidgets.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

struct QuestSData;
class CustomProgress;

class QuestUI : public SingletonDialog<QuestUI> {
public:
    static constexpr const char* TypeName = "QuestUI";

    eng::Handle<eng::Node> panel, normalBtnObj, threeBtnObj, questFinishObj, questCurObj;
    eng::Handle<eng::Node> borderObjs[2];
    eng::Handle<CustomProgress> progress;
    eng::Handle<eng::Text> descText, RewardText;
    const QuestSData* questData = nullptr;

    void OnOpen();
    void InitUI();
    void UpdateUI();
    bool CheckCanFinish();
    void OnClickNormalBtn();
    void OnClickThreeBtn();
    void OnGetThreeReward();
    void OnClose();
    void Update(float dt) override;

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;

private:
    IncomeSeen income_;
};

enum class TipIconType : int32_t { Achievement = 0, Quest = 1 };

class QuestTipUI : public eng::Component {
public:
    static constexpr const char* kNodeName = "QuestTip";

    eng::Handle<eng::Node> achPanelObj, achUIRoot, achBorderObj, achIconObj;
    eng::Handle<eng::Node> questPanelObj, questUIRoot, questBorderObj, questIconObj;
    bool bLastAchState = false;
    bool bLastQuestState = false;
    int32_t checkTimes = 0;

    void Start() override;
    // True only when the tip turned visible by this call.
    bool SetAchievTipActive(bool isShow);
    bool SetQuestTipActive(bool isShow);
    void OnClickAchievementBtn();
    void OnClickQuestBtn();
    eng::Routine CheckABPackage();
    eng::Routine UpdatePanelObjShow();
    bool running() const { return running_; }

    // Builds the tip bar at the left edge of the canvas.
    static QuestTipUI* Build(eng::Node* canvas);

private:
    bool SetTip(TipIconType type, bool isShow);
    void PlayTip(TipIconType type);
    eng::TweenHandle anim_[2];
    bool running_ = false;
};
