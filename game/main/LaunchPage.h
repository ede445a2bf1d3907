#pragma once
// The launch screen: the consent question (asked until it is accepted once) and the progress bar that
// fills in about five seconds before the board shows.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {
class Node;
class Text;
}

class LaunchProgress : public eng::Component {
public:
    static constexpr float kStepSeconds = 0.05f;
    static constexpr float kStepMin = 0.008f;
    static constexpr float kStepMax = 0.01f;

    eng::Handle<eng::Node> progressFg, mask;
    float maxLength = 520;
    int32_t max = 100;

    void SetProgress(float progress);
    void SetMax(int32_t m) { max = m; }
    void SetCurrent(int32_t current);
    void StartProgress(std::function<void()> onProgressEnd);
    float progress() const { return progress_; }
    bool running() const { return routine_ != 0; }

private:
    eng::Routine Run(std::function<void()> onProgressEnd);
    float progress_ = 0;
    eng::RoutineId routine_ = 0;
};

class LaunchPage : public eng::Component {
public:
    static constexpr const char* kAcceptedKey = "GDPR_ACCEPTED";

    // The consent question, and what a first decline answers before the game closes.
    static constexpr const char* kQuestion =
        "We store your game on this device and record anonymous usage to improve the game.";
    static constexpr const char* kDeclineWarning =
        "Without your consent the game cannot start. Decline again to close it; nothing is kept.";

    eng::Handle<eng::Node> panel, privacyText, playButton;
    eng::Handle<eng::Text> questionText;
    eng::Handle<LaunchProgress> launchProgress;

    static bool isAccepted();
    // True once the bar has filled and the board was revealed.
    bool finished() const { return finished_; }

    void OnAcceptClicked();
    void OnDeclineClicked();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    void ShowQuestion(bool show);
    void BeginProgress();
    void OnProgressEnd();
    bool finished_ = false;
    bool declineWarned_ = false;
};
