#pragma once
// Shows a picture made for the player's language (a title with lettering, say) and the default picture
// for every other language. The choice is made when the component is created.
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "game/shell/LanguageSelect.h"

struct MutiLangSpriteData {
    SystemLanguage language = SystemLanguage::Unknown;
    eng::SpritePtr sprite;
};

class ImageByLanguage : public eng::Component {
public:
    ImageByLanguage() = default;
    ImageByLanguage(eng::SpritePtr defaultSprite, std::vector<MutiLangSpriteData> sprites)
        : defaultSprite(std::move(defaultSprite)), mutiLangSprites(std::move(sprites)) {}

    eng::SpritePtr defaultSprite;
    std::vector<MutiLangSpriteData> mutiLangSprites;
    eng::Handle<eng::UiImage> image;

    void Awake() override;
    // Picks the sprite again (after the language or the lists changed).
    void Refresh();
    // The sprite for a language: the first entry made for it, else the default.
    eng::SpritePtr SpriteFor(SystemLanguage language) const;
};
