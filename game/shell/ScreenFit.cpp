#include "game/shell/ScreenFit.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

void CanvasScalerAdapt::Start() {
    auto* canvas = GetComponent<eng::Canvas>();
    if (!canvas) return;
    const eng::Vec2 screen = engine().screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    canvas->scaleMode = eng::Canvas::ScaleMode::MatchWidthOrHeight;
    canvas->matchWidthOrHeight = aspect <= kPhoneAspect ? phoneMatch : tabletMatch;
}

void CameraScaler::Start() {
    const eng::Vec2 screen = engine().screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    orthographicSize = SizeForAspect(aspect);
    currentSize = orthographicSize;
    eng::Vec2 p = node()->anchoredPosition;
    if (keepWidth) p.y -= (5 - orthographicSize) * adaptPosition * unitsPerWorld;  // y runs downwards
    else p.x += (2.5f - orthographicSize * aspect) * adaptPosition * unitsPerWorld;
    node()->anchoredPosition = p;
}

void Lerpos::Start() {
    const float size = view ? view->orthographicSize : CameraScaler::currentSize;
    const float t = std::clamp((size - 4.65f) * multiplier, 0.0f, 1.0f);
    node()->anchoredPosition.y = -(min + (max - min) * t);
}
