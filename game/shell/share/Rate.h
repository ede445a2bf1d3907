#pragma once
// The five-star comment dialog (template "Rate"). Four or five stars close it; three or fewer open the
// comment area with a submit button and a link that mails the feedback address.
#include <array>
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class InputField;
class Node;
class Toggle;
}  // namespace eng

class Rate : public SingletonDialog<Rate> {
public:
    static constexpr const char* TypeName = "Rate";
    static constexpr size_t kMaxReview = 500;  // characters of a comment that reach the usage record

    eng::Handle<eng::Node> dialog, starArea, starText, review, rateButton;
    eng::Handle<eng::InputField> reviewText;
    std::array<eng::Handle<eng::Toggle>, 5> starList;
    int star = 0;

    void Start() override;
    void Show();
    void TaskOnClick(int star);
    void StarClicked(int star);
    void OnClickRateButton();
    void OnClickCloseButton();
    void Close();
    void Reset();
    void StarShowAnimation(int index);
    bool JumpToMail();
    void Open() {}
    void JumpToReview() {}

    // The comment as it is recorded: at most kMaxReview characters, cut on a character boundary.
    static std::string CutReview(const std::string& text);
    static void BuildTemplate(eng::Node& root);
};
