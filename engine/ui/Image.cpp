#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/DrawContext.h"

namespace eng {

void UiImage::Awake() {
    if (raycastTargetOnAwake) node()->raycastTarget = true;
}

void UiImage::Start() {
    if (!raycastTargetOnAwake) node()->raycastTarget = false;
}

void UiImage::OnDraw(DrawContext& ctx) {
    const float a = color.a * ctx.alpha;
    if (a <= 0) return;
    Rect r = ctx.rect;
    const Image* pixels = sprite ? sprite->Pixels() : nullptr;
    if (!pixels && sprite && sprite->HasPicture()) {  // its picture is not ready yet
        ++ctx.list->waitingPictures;
        return;
    }
    const bool hasImage = pixels != nullptr;
    if (hasImage && preserveAspect && sprite->region.w > 0 && sprite->region.h > 0 && r.w > 0 && r.h > 0) {
        const float k = std::min(r.w / sprite->region.w, r.h / sprite->region.h);
        const float w = sprite->region.w * k, h = sprite->region.h * k;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    DrawCmd& c = ctx.Push(r);
    c.color = {color.r, color.g, color.b, a};
    c.grey = grey;
    c.fill = fillMethod;
    c.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    c.fillFromEnd = fillFromEnd;
    if (hasImage) {
        c.kind = DrawCmd::Kind::Image;
        c.image = pixels;
        c.src = sprite->region;
    }
}

void UiImage::SetNativeSize() {
    if (sprite) node()->SetSize({sprite->Width() / sprite->pixelsPerUnit, sprite->Height() / sprite->pixelsPerUnit});
}

}  // namespace eng
