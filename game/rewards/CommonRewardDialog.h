#pragma once
// The common reward dialog: one reward item with its picture and description, paid when the player
// confirms. The wheels and the mini-game's results pay through it. Confirming hides the dialog, pays,
// runs the caller's callback and destroys the dialog; the next Show builds a fresh one.
//
// Reward(id, count) is also the one way to pay an item by id from code:
//   coin           trunc(count) coins (through the income multiplier)
//   mysteryBox     ceil(count) mystery chests; those without a free tank wait on the pending stack
//   crazyMode      trunc(count * 60) seconds of faster boxes
//   autoMerge      trunc(count * 60) seconds of auto merge
//   doubleReward   trunc(count * 60) seconds of double income
//   produceReward  income per second * trunc(count * 60) coins
//   lottery        the next red packet comes at once (nothing without a red-packet manager)
// An id outside 1..7 logs "不存在的道具id"; a count that is not finite or not above 0 pays nothing.
//
// Template "CommonRewardDialog" (on the dialog layer): "Mask", "Panel" with "Title", "Light", "Icon",
// "Desc" and "ConfirmBtn".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Button;
class Node;
class Text;
class UiImage;
}  // namespace eng

class CommonRewardDialog : public SingletonDialog<CommonRewardDialog> {
public:
    static constexpr const char* TypeName = "CommonRewardDialog";
    static constexpr const char* kTemplate = TypeName;
    // At most this many chests come from one reward, whatever the count says.
    static constexpr int32_t kMaxChests = 50;

    eng::Handle<eng::Text> text_desc;
    eng::Handle<eng::UiImage> img_item;
    eng::Handle<eng::Button> btn_confirm;
    int32_t rewardId = 0;
    float rewardCount = 0;
    std::function<void()> closeCallBack;

    // Opens the dialog (built on first use) with the reward; the desc is shown as given.
    void Show(int32_t id, float count, std::string_view desc, std::function<void()> callback = {});
    // The confirm button: pays once, then the dialog goes.
    void Comfirm();
    // Pays an item; false when nothing was paid.
    static bool Reward(int32_t id, float count);
    // trunc(count * 60), saturating.
    static int32_t Seconds(float count);

    // The reward on screen: true with id and count while the dialog shows.
    static bool Open(int32_t& id, float& count);

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;

private:
    bool confirmed_ = false;
};
