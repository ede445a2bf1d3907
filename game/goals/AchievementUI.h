#pragma once
// The achievement screen (template "AchievementUI"): one entry per chain, claimable entries on top and
// video achievements last. AchievementItem is one entry; after a claim it moves on to the chain's next
// step in place.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/GoalWidgets.h"

namespace eng {
class Node;
class Text;
class Button;
class UiImage;
}  // namespace eng

class CustomProgress;

class AchievementItem : public eng::Component {
public:
    static constexpr const char* kTemplate = "AchievementItem";
    static constexpr int kMarkers = 9;

    std::vector<eng::Handle<eng::Node>> levels;  // step markers
    eng::Handle<eng::Node> levelGroup;
    eng::Handle<eng::Text> titleText, rewardText, rewardADText, levelText;
    eng::Handle<eng::UiImage> icon;
    eng::Handle<eng::Button> rewardBtn, rewardADBtn;
    eng::Handle<CustomProgress> progress;
    Achievement achievement;

    // True when the entry can be claimed now (it then goes to the top of the list).
    bool SetItem(const Achievement& data);
    void RefreshUI();
    void Upgrade();
    void OnClick();

    static void BuildTemplate(eng::Node& root);
};

class AchievementUI : public SingletonDialog<AchievementUI> {
public:
    static constexpr const char* TypeName = "AchievementUI";
    // The tutorial's running state and the click it counts on a claim button (the tutorial installs them).

    eng::Handle<eng::Node> contentParent, scrollRect, tutor;
    bool isFromTutorial = false;

    void OnOpenBtnClick();
    void OnOpen();
    void InitUI();
    void OnClose();
    bool IsInTutorial() const { return isFromTutorial; }
    void HideVideo(bool hide);
    std::vector<AchievementItem*> Items() const;
    void Update(float dt) override;

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;

private:
    void ClearRows();
    IncomeSeen income_;
};
