#pragma once
// The star evaluation popup the cash popup offers once a day until the player has rated (template
// "EvaluateUI"). "Later" twice, or a submitted rating, ends the offers.
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Button;
class Node;
}  // namespace eng

class EvaluateUI : public SingletonDialog<EvaluateUI> {
public:
    static constexpr const char* TypeName = "EvaluateUI";
    static constexpr const char* starLevels = "starLevels";
    static constexpr const char* timeMark = "timeMark";
    static constexpr const char* kClickLaterTimes = "kClickLaterTimes";
    static constexpr int64_t kPostponeSeconds = 86400;

    eng::Handle<eng::Node> evaluateUI, plane, TipImage, mask;
    eng::Handle<eng::Button> SubmitButton;
    int selectButtonValue = 0;

    void Show();
    void Update(float dt) override;
    void ChangeValue(int buttonValue);
    void OnSubmitButton();
    void OnLaterButton();
    void CloseUI();

    // Whether the popup may be offered now: not rated yet and no "later" within the last day.
    static bool ShouldOffer();
    static void BuildTemplate(eng::Node& root);

private:
    eng::Routine CloseLater();
};
