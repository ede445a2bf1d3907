#pragma once
// Fitting the layout to the device's screen shape: the UI canvas' width/height match for phones and
// tablets, the board camera's view size and the elements placed by that view size.
#include <algorithm>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

// On a canvas root: at start, match the width on phone shapes (width / height <= 2/3) and blend
// width and height by `tabletMatch` on squarer screens.
class CanvasScalerAdapt : public eng::Component {
public:
    float phoneMatch = 0;
    float tabletMatch = 0.5f;
    void Start() override;
    static constexpr float kPhoneAspect = 0.6666667f;
};

// The board's view. The view is `orthographicSize` world units from its centre to the top edge; one
// world unit is `unitsPerWorld` parent units (128: a 720 x 1280 screen is 10 units high at size 5).
// At start, keeping the width: size = max(2.5 / aspect, 4.25) and the view moves up by
// (5 - size) x adaptPosition; keeping the height: it moves sideways by (2.5 - size x aspect) x
// adaptPosition.
class CameraScaler : public eng::Component {
public:
    bool keepWidth = true;
    float adaptPosition = 0;
    float orthographicSize = 5;
    float unitsPerWorld = 128;
    void Start() override;
    static float SizeForAspect(float aspect) { return std::max(2.5f / aspect, 4.25f); }
    static inline float currentSize = 5;  // the size the last view chose
};

// At start: place the element at height lerp(min, max, (view size - 4.65) x multiplier), the factor
// limited to 0 .. 1. Heights are in the parent's units, upwards.
class Lerpos : public eng::Component {
public:
    float min = 0;
    float max = 0;
    float multiplier = 1;
    eng::Handle<CameraScaler> view;  // the board view; the last chosen size when unset
    void Start() override;
};
