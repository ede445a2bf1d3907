// Kept apart from Image.cpp so that code which never loads by path does not link the resource loader.
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"

namespace eng {

bool UiImage::SetSpritePath(std::string_view path) {
    sprite = Resources::LoadSprite(path);
    return sprite != nullptr;
}

}  // namespace eng
