#pragma once
// The level spin wheel offered after a discovery: wheel "1" spins for free, its result is paid through
// the common reward dialog and the dialog turns into wheel "2", which spins once more for a video.
// Sectors, texts and weights come from the "level_turntable" table; rows with an unknown item or a count
// that is not a number are left out (with a log line), and a wheel without rows or without any positive
// weight is not built. A row of weight 0 or less is never drawn.
//
// Template "SpinWheelDialog" (on the dialog layer): "Mask", "Panel" with "Title", "Wheel" (the turning
// picture holding "Items"), "Pointer", "FreeBtn", "VideoBtn" and "CloseBtn".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Button;
class Node;
}  // namespace eng
struct SpinWheelSData;

class SpinWheelItem : public eng::Component {
public:
    eng::Handle<eng::Node> icon;
    eng::Handle<eng::Node> desc;
};

class SpinWheelDialog : public SingletonDialog<SpinWheelDialog> {
public:
    static constexpr const char* TypeName = "SpinWheelDialog";
    static constexpr const char* kTemplate = TypeName;
    static constexpr float kRadius = 160;

    std::vector<eng::Ease> animationCurves{eng::Ease::OutCubic, eng::Ease::OutQuad, eng::Ease::InOutCubic};
    float duration = 4.0f;
    int32_t rotateTimes = 5;
    bool spinning = false;
    float anglePerItem = 0;
    int32_t selectItemIndex = 0;
    int32_t selectItemID = -1;
    float radius = kRadius;
    bool showSpinWheel2 = true;
    std::string type;

    // Builds the wheel of a type; false (nothing built, dialog unchanged) when it has no usable rows.
    bool Init(const std::string& wheelType);
    void OnClickFree();
    void OnClickVideo();
    void OnClickClose();

    // The one way in: wheel "1" from the start, shown; false when the switch is off or the wheel
    // cannot be built.
    static bool OpenLevelWheel();

    // A weighted draw over rows sorted by weight: r in [1, sum of positive weights]; the first row whose
    // running sum reaches r. Null when no row has a positive weight.
    static const SpinWheelSData* Draw(const std::vector<const SpinWheelSData*>& byWeight, int32_t allWeights, int32_t r);
    // The rows of a type that can be paid, and the sum of their positive weights.
    static std::vector<const SpinWheelSData*> UsableRows(const std::string& wheelType, int32_t& allWeights);
    static std::vector<const SpinWheelSData*> UsableRows(const std::vector<const SpinWheelSData*>& rows, int32_t& allWeights);

    const std::vector<const SpinWheelSData*>& rows() const { return byId_; }

    static void BuildTemplate(eng::Node& root);

    void Update(float dt) override;

protected:
    void OnDialogAwake() override;
    void OnDialogDestroy() override;

private:
    void Spin();
    void SpinDone();
    void Pulse(eng::Node* button);

    eng::Handle<eng::Node> wheel_, items_;
    eng::Handle<eng::Button> free_, video_, close_;
    std::vector<const SpinWheelSData*> byId_, byWeight_;
    int32_t allWeights_ = 0;
    eng::Ease curve_ = eng::Ease::OutCubic;
    float startAngle_ = 0, targetAngle_ = 0, elapsed_ = 0;
    eng::TweenHandle pulse_;
};
