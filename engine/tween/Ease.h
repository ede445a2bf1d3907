#pragma once
// Easing curves: t in [0, 1] -> eased progress (Back and Elastic overshoot outside [0, 1]).
#include <cstdint>
#include <string_view>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    OutBounce, OutElastic,
};

float EaseCurve(Ease ease, float t);
inline float EaseValue(Ease ease, float t) {
    // Sequences run on the linear curve: no call for it.
    if (ease == Ease::Linear && t > 0 && t < 1) return t;
    return EaseCurve(ease, t);
}
// "OutCubic" -> Ease::OutCubic; false when unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace eng
