#pragma once
// The boost dialogs: double income (shows its time left and sells 2 hours, or 4 more while it runs, for a
// reward video), better box and faster box / crazy mode (show their time left). Each is built once on the
// dialog layer from its template and shown and hidden there.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

// Shared by the three: the panel, its time label and what was last written on it.
class BuffDialogBase : public eng::Component {
public:
    eng::Handle<eng::Node> panel;
    eng::Handle<eng::Text> timeText;
    // The box boosts show either the time left or a line about the boost.
    eng::Handle<eng::Node> countdownObject, lastTimeObject;
    bool IsShowing() const;

protected:
    void ShowPanel();
    void HidePanel();
    void ShowMode(bool countdown);
    // FormatTime of the whole seconds left, "00:00:00" once over; written only when it changes.
    void ShowTimeLeft(double secondsLeft);
    int64_t shown_ = -1;
};

class DoubleIncome : public BuffDialogBase {
public:
    static inline DoubleIncome* instance = nullptr;
    static constexpr const char* kTemplate = "DoubleIncome";
    // True while double income runs; the boost manager keeps it.
    static inline bool IsDoubleCoin = false;
    static constexpr int kFirstGrantSeconds = 7200;
    static constexpr int kMoreGrantSeconds = 14400;

    eng::Handle<eng::Node> give2Hours, give4Hours;
    int grants = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    void Show();
    void Hide();
    void OnVideoAddTimeClick();
    // 2 hours when no double income runs, else 4 more; then hides the dialog.
    void Grant();

    static void BuildTemplate(eng::Node& root);
};

class BetterBox : public BuffDialogBase {
public:
    static inline BetterBox* instance = nullptr;
    static constexpr const char* kTemplate = "BetterBox";

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    void Show(bool isCountdown);
    void ShowWithCountDown() { Show(true); }
    void Hide();

    static void BuildTemplate(eng::Node& root);
};

class FasterBox : public BuffDialogBase {
public:
    static inline FasterBox* instance = nullptr;
    static constexpr const char* kTemplate = "FasterBox";
    bool isCountdown = false;
    bool shownOnce = false;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    // With the crazy-mode limit on, a request without countdown after the first showing of the run does
    // nothing.
    void Show(bool isCountdown, bool isFromGift);
    void ShowWithCountDown() { Show(true, true); }
    void Hide();

    static void BuildTemplate(eng::Node& root);
};
