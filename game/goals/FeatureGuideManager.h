#pragma once
// One-off pointers at single features: a bubble with a tip beside the feature's button, a framed
// target and a pulsing finger, gone after 3 seconds or at the next press elsewhere. The guide takes no
// touch: a press off the button goes to the game, a tap on the button opens the feature's screen. The
// auto merge guide has no timer: it stays until the next press. One guide at a time, a few seconds apart,
// never while a tutorial step or a screen is showing; each shows once,
// except the achievements and tasks guides, which come back once a run when a reward can be claimed
// (without the finger once they have been seen).
//
// Lives on "/TutorialCanvas/Guide" with its parts "Frame", "Bubble" (Bg, Text) and "Finger".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "game/goals/TutorialLift.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

class FeatureGuideManager : public eng::Component {
public:
    static constexpr int32_t AUTOMERGE_INDEX = 0;
    static constexpr int32_t DOUBLE_INCOME_INDEX = 1;
    static constexpr int32_t ACHI_INDEX = 2;
    static constexpr int32_t TASK_INDEX = 3;
    static constexpr int32_t QUIK_SHOP = 4;
    static constexpr const char* kShownKeyPrefix = "Feature_Guide_";
    static constexpr float kDismissSeconds = 3.0f;
    static constexpr float kAchiDelay = 0.5f;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kPollSeconds = 1.0f;
    // The pause after a guide goes before the next one may show by itself.
    static constexpr float kNextGuideSeconds = 4.0f;
    // The city's discovery since its last rebuild from which the double income guide shows.
    static constexpr int32_t kDoubleIncomeDiscover = 5;

    struct Guide {
        std::string target;  // node path of the feature's button
        int32_t renderMode = 0;
        std::string tips;    // English text, translated when shown
        std::string route;   // screen the bubble opens (empty: none)
    };

    static inline FeatureGuideManager* instance = nullptr;

    std::vector<Guide> guides;
    eng::Handle<eng::Node> frame, bubble, bubbleBg, finger, fingerPicture, cameraParent, overlayParent, safeArea;
    eng::Handle<eng::Text> bubbleText;
    // The bubble above its button (tail down) and below it (tail up); one light look for every guide,
    // so the text stays readable over whatever the bubble covers.
    std::string bubbleSprites[2] = {"Sprites/UI/bubble", "Sprites/UI/bubble_up"};
    // Automatic guides on (the headless `guide N` verb and tests show them by hand).
    bool automatic = true;

    // False when the index is past the list, a guide already shows or its target cannot be found.
    bool ShowFeatureGuide(int32_t index);
    void OnClick();
    void Dismiss();
    static void SetFeatureGuideShown(int32_t index);
    static bool HasFeatureGuideShow(int32_t index);

    bool showing() const { return showing_; }
    int32_t current() const { return index_; }
    const TutorialLift& lifted() const { return lift_; }
    static std::vector<Guide> Default();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    eng::Routine Point(int32_t index);
    void Poll();
    bool Blocked() const;
    bool PressIsOnTarget() const;

    TutorialLift lift_;
    bool showing_ = false;
    int32_t index_ = -1;
    eng::RoutineId routine_ = 0;
    float poll_ = 0;
    bool wasDown_ = false;
    bool achiThisRun_ = false, taskThisRun_ = false;
    eng::TweenHandle move_, pulse_;
    eng::Vec2 from_, to_;
};
