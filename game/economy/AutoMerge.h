#pragma once
// Auto merge: while its boost runs, equal houses merge by themselves, one pair about three times a
// second (the merged house stays in the lower tank). The dialog starts it free for 20 seconds, with a
// 200-second cooldown before the next free start, or for 3 minutes by reward video. The boost's end time
// belongs to the boost manager; the free cooldown is a stored countdown timer.
#include <cstdint>
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {
class Node;
class Text;
class Button;
}  // namespace eng
struct EventArgs;
class CountDownTimer;

class AutoMerge : public eng::Component {
public:
    static inline AutoMerge* instance = nullptr;
    static constexpr float mergeRewardVideo = 180;
    static constexpr float mergeRewardFree = 20;
    static constexpr float mergeFreeCooldown = 180;
    static constexpr float kAttemptSeconds = 0.3f;
    static constexpr const char* kDialogTemplate = "AutoMergeDialog";

    // The free-start cooldown (stored under "FreeMergeCooldown"). A first start is free at once; a time
    // further ahead than one cooldown (a clock set back) is brought back to one cooldown.
    static CountDownTimer& freeMergeCountDownTimer();

    float autoMergeTimer = 0;
    float currentMergeReward = std::numeric_limits<float>::max();
    float autoMergeBubbleTimer = 0;
    bool isEnableAutoMerge = false;
    int merges = 0;  // pairs merged in this run

    eng::Handle<eng::Node> autoMergeBubble;
    eng::Handle<eng::Node> autoMergeDialog;
    eng::Handle<eng::Button> btn_autoMergeFree;
    eng::Handle<eng::Text> text_freeMergeCooldown;

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void OnButtonClick();
    void OnBubbleClick();
    void OnConfirmFreeBtnClicked();
    void OnConfirmBtnClicked();
    void OnCloseBtnClicked();
    void ShowDialog();
    void CloseDialog();
    void CancelBubble();
    void Reward();
    void RewardFree();
    bool IsDialogShowing() const;
    // One merge attempt as the timer makes it (tests); true when a pair merged.
    bool TryMerge();

    static void BuildDialog(eng::Node& root);

private:
    void OnCityChange(void* sender, EventArgs* args);
    void RefreshFreeButton();
    eng::Routine ShowBubble();
    int64_t shownCooldown_ = -2;
    bool subscribed_ = false;
};
