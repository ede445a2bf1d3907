#pragma once
// A picture (or a plain coloured rect when it has no sprite) filling its node's rect.
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/ui/Graphic.h"

namespace eng {

class UiImage : public Graphic {
public:
    SpritePtr sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;
    // Keeps the sprite's proportions, centred in the rect.
    bool preserveAspect = false;
    // An image makes its node catch pointer hits. Clear this right after adding the image (before its
    // first frame) for a decoration that never does; later, set the node's raycastTarget directly.
    bool raycastTargetOnAwake = true;

    void Awake() override;
    void Start() override;
    void OnDraw(DrawContext& ctx) override;
    // Node size = sprite size.
    void SetNativeSize();
    // Loads through Resources (logs and clears the sprite when the path is missing).
    bool SetSpritePath(std::string_view path);
};

}  // namespace eng
