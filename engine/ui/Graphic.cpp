#include "engine/ui/Graphic.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

namespace eng {

TweenHandle Graphic::FadeAlpha(float to, float duration) {
    Handle<Graphic> self(this);
    return engine()
        .tweens()
        .To([self] { return self ? self->color.a : 0.0f; },
            [self](const float& a) {
                if (self) self->color.a = a;
            },
            to, duration)
        .SetTarget(node());
}

TweenHandle Graphic::ColorTo(Color to, float duration) {
    Handle<Graphic> self(this);
    return engine()
        .tweens()
        .To([self] { return self ? self->color : Color{}; },
            [self](const Color& c) {
                if (self) self->color = c;
            },
            to, duration)
        .SetTarget(node());
}

}  // namespace eng
