#pragma once
// The bonus wheel after a round with 30 or more catches: one free spin over the sushi wheel's rows,
// drawn by weight; its prize goes to the reward dialog, whose confirm leaves the mini-game. Rows whose
// prize the game cannot pay are left off the wheel (their weight with them), with a log line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Button;
class Node;
}  // namespace eng
struct GuardSushiSpinWheelSData;

class GuardSushiSpinWheelDialog : public SingletonDialog<GuardSushiSpinWheelDialog> {
public:
    static constexpr const char* TypeName = "GuardSushiSpinWheelDialog";

    // Layout and spin settings.
    std::vector<eng::Ease> animationCurves{eng::Ease::OutCubic, eng::Ease::InOutCubic, eng::Ease::OutQuad};
    float duration = 4;
    int rotateTimes = 5;
    bool spinning = false;
    int anglePerItem = 0;
    int selectItemIndex = -1;
    int selectItemID = -1;
    // The picture's coloured sectors end at the rim; the centre cap covers the hub.
    float rimRadius = 225;
    float hubRadius = 62;
    bool showSpinWheel2 = false;

    eng::Handle<eng::Node> wheel, center, itemParent;
    eng::Handle<eng::Node> btn_free, btn_video, btn_close;
    std::vector<eng::Handle<eng::Node>> spinItems;
    // The rows on the wheel, in table order.
    std::vector<const GuardSushiSpinWheelSData*> wrapSpinWheelDatas;
    int32_t allWeights = 0;

    void Show();
    void Init(std::string_view type);
    void OnClickFree();
    void OnClickVideo();
    void OnClickClose();
    // After the spin: the prize, and leaving once it is taken.
    void ComfirmRewardCallBack();

    // The row index a draw r (1..allWeights) lands on.
    static int RowForDraw(const std::vector<const GuardSushiSpinWheelSData*>& rows, int32_t r);
    // Rows that can be paid, in table order, and their weight sum.
    static std::vector<const GuardSushiSpinWheelSData*> PayableRows(int32_t& weightSum);

    void Update(float dt) override;
    static void BuildTemplate(eng::Node& root);

private:
    void Spin();
    void SetPulse(eng::Node* button, bool on);
    std::string wheelType_ = "1";
    float elapsed_ = 0;
    float startAngle_ = 0;
    float targetAngle_ = 0;
    eng::Ease curve_ = eng::Ease::OutCubic;
    bool spun_ = false;
};
