#pragma once
// The rebuild confirmation (template "RebuildDialog"): the city starts over from level 1 with an empty
// board and no coins; every later coin gain is 10 % larger per rebuild.
#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Text;
}
class RebuildBubble;

class RebuildDialog : public SingletonDialog<RebuildDialog> {
public:
    static constexpr const char* TypeName = "RebuildDialog";

    eng::Handle<eng::Text> Title, Tip;

    void OnBtnClick();
    void OnBubbleClick();
    void Open();
    void OnCloseClick();
    void OnConfirmClick();
    void Close();
    // A rebuild pays nothing at once.
    void GetResetReward(const std::string&) {}

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;

private:
    static RebuildBubble* Bubble();
};
