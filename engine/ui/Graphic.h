#pragma once
// Base of what draws: a colour and the grey (disabled) look.
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace eng {

class Graphic : public Component {
public:
    Graphic() { drawsGraphics_ = true; }
    Color color = Color::White();
    bool grey = false;
    // Tweens the colour's alpha.
    TweenHandle FadeAlpha(float to, float duration);
    TweenHandle ColorTo(Color to, float duration);
};

}  // namespace eng
