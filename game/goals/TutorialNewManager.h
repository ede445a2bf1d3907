#pragma once
// The first-run tutorial: eleven steps that each point a finger at one thing on screen, lift it above a
// dark mask so it alone can be used, and move on when it is tapped (or, for the merge, when the merge
// happens). Reached steps are stored, so a restarted game resumes after the last saved one. Step 7 is a
// pause: the game runs normally until the next discovery brings steps 8 to 10.
//
// Lives on the root "TutorialCanvas", drawn above the dialogs (steps point into screens). Its parts:
// "Mask", "Camera" and "Overlay" (where targets are lifted), "Frame", "TouchTip", "Bubble", "Finger".
// A step whose target is missing or cannot be used gives way (a log line, then the next step), and a
// screen opened during a step is left usable: the mask steps aside and the step points again once the
// screen has closed.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "game/goals/TutorialData.h"
#include "game/goals/TutorialLift.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng
class TutorialClick;
struct EventArgs;

class TutorialNewManager : public eng::Component {
public:
    static constexpr const char* kShouldMergeKey = "ShouldMergeTutorial";
    static constexpr const char* kIndexKey = "TutorialNewIndex";
    static constexpr const char* kFreshInstallKey = "ShanghaiCURRENT_CITY_DATA";
    static constexpr const char* kCanvasName = "TutorialCanvas";
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kPointDelay = 0.31f;
    static constexpr float kFingerMoveSeconds = 0.3f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kDragSeconds = 1.0f;
    static constexpr float kMaskAlpha = 0.7f;
    static constexpr float kMaskFadeSeconds = 0.4f;
    // How long a step waits for its target to appear (a screen that opens with the tap before).
    static constexpr float kTargetWaitSeconds = 1.0f;
    // The shop list moves its first entry this far down when the shop order is reversed.
    static constexpr float kShopReverseShift = 181;

    static inline TutorialNewManager* instance = nullptr;
    // Where another feature's step targets are now ("@claim": the first claim that can be taken).
    static inline std::map<std::string, std::function<eng::Node*()>, std::less<>> targetProviders;
    // Names of those targets that can tell there is nothing to point at now and none will come by
    // waiting ("@claim": no reward to claim yet): such a step gives way at once instead of looking again.
    static inline std::map<std::string, std::function<bool()>, std::less<>> targetAbsent;

    std::vector<TutorialData> tutorialDatas;
    eng::Handle<eng::Node> finger, fingerPicture, guideObj, tipBg, touchAreaOverlay, touchTipsRect, mask, safeArea;
    eng::Handle<eng::Node> cameraCanvasParent, overlayCanvasParent;
    eng::Handle<eng::Text> bubbleTipsText, TouchTipsText;
    std::string fingerSprite[2] = {"Sprites/UI/finger", "Sprites/UI/finger"};
    bool isInTutorial = true;
    int32_t index = -1;

    // Marks a fresh install: the first part of the tutorial is due.
    static void TutorialInit();
    // "ShouldMergeTutorial" is 1.
    static bool ShouldTutorial();
    // The stored index (checked: not a number or below -1 reads -1, above 10 reads 10).
    static int32_t StoredIndex();
    // The running tutorial's flag (false when there is no tutorial in the scene).
    static bool IsInTutorial() { return instance && instance->isInTutorial; }
    // A claim on the achievements screen: the claim step moves on.
    static void ClaimTapped();

    int32_t GetTutorialIndex() const { return index; }
    void Next();
    void SetupTutorial();
    eng::Routine MoveTouchArea(int32_t step, float waitTime);

    // What a step shows now.
    bool finished() const { return finished_; }
    bool stepShowing() const { return showing_; }
    bool steppedAside() const { return aside_; }
    const TutorialLift& lifted() const { return lift_; }
    eng::Node* currentTarget() const { return target_.Get(); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    eng::Routine Begin();
    void OnLaunchPageFinish(void* sender, EventArgs* args);
    void OnCityChange(void* sender, EventArgs* args);
    // Ends what the current step shows: triggers, lifted objects, finger, frame, texts.
    void EndStep();
    void ShowLayer(bool show);
    void ShowCurrentStep();
    void Record(const TutorialData& step);
    void GiveWay(const std::string& why);
    // The step's target provider says its target will not come (see targetAbsent).
    bool TargetAbsent(const TutorialData& step) const;
    eng::Node* Resolve(const std::string& where, bool forLifting) const;
    bool Usable(eng::Node* n) const;
    bool ForeignDialogOpen() const;
    void AttachClick(eng::Node* n, bool closesScreen);
    void PlaceTouchTip(const eng::Rect& target);
    void BuildTweens();

    TutorialLift lift_;
    std::vector<eng::Handle<TutorialClick>> clicks_;
    eng::Handle<eng::Node> target_;
    eng::Handle<eng::Node> ownScreen_;
    eng::RoutineId pointing_ = 0;
    bool launchDone_ = false;
    bool finished_ = false;
    bool showing_ = false;
    bool aside_ = false;
    bool duplicate_ = false;
    std::string giveWay_;
    // The step now showing follows one that gave way.
    bool afterGiveWay_ = false;
    // The finger's animations, made once and restarted for every step.
    eng::TweenHandle fingerMove_, fingerPulse_, fingerDrag_, maskFade_, framePulse_;
    eng::Vec2 moveFrom_, moveTo_, dragFrom_, dragTo_;
    bool fingerMirrored_ = false;
    int32_t stepType_ = 0;
};
