#include "game/shell/ImageByLanguage.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

void ImageByLanguage::Awake() { Refresh(); }

void ImageByLanguage::Refresh() {
    if (!image) image = node()->GetComponent<eng::UiImage>();
    if (!image) {
        eng::Log::Warn("Language", "ImageByLanguage on " + node()->Path() + " has no picture to set");
        return;
    }
    image->sprite = SpriteFor(LanguageSelect::Current());
}

eng::SpritePtr ImageByLanguage::SpriteFor(SystemLanguage language) const {
    for (const MutiLangSpriteData& entry : mutiLangSprites) {
        if (entry.language == language) return entry.sprite;
    }
    return defaultSprite;
}
