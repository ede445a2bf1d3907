#pragma once
// The result of a sushi round: won or lost, how many got away, the prize of the result row and the
// progress towards the bonus wheel. Confirm pays the prize once, then opens the bonus wheel after 30
// catches or goes back to the board.
#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng

class GuardGameOverDialog : public SingletonDialog<GuardGameOverDialog> {
public:
    static constexpr const char* TypeName = "GuardGameOverDialog";
    static constexpr int32_t KillCountToSpinWheel = 30;

    // The "guardshusi_reward" row of a result.
    static int32_t RewardRow(bool isWin, int32_t escapeSushi);

    void Show(bool isWin, int32_t killSushi, int32_t escapeSushi);
    void OnClickComfirm();

    // What is shown.
    int32_t killSushi = 0;
    int32_t rewardRow = 0;
    int32_t rewardType = 0;
    int64_t rewardCount = 0;
    bool paid() const { return paid_; }

    eng::Handle<eng::Text> text_title, text_desc, text_reward, text_progress;
    eng::Handle<eng::UiImage> img_reward;
    eng::Handle<eng::Node> img_light, progressFill, btn_confirm;

    static void BuildTemplate(eng::Node& root);

private:
    bool paid_ = false;
};
