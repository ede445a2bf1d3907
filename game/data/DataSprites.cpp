// The picture lookups of StaticDataExtensions, kept apart so that the table code links without pictures.
#include "engine/resources/Resources.h"
#include "game/data/StaticDataExtensions.h"

eng::SpritePtr StaticDataExtensions::GetIconSprite(const BuildingSData& row) {
    return eng::Resources::LoadSprite(IconPath(row));
}
eng::SpritePtr StaticDataExtensions::GetColdIconSprite(const BuildingSData& row) {
    return eng::Resources::LoadSprite(IconPath(row));
}
eng::SpritePtr StaticDataExtensions::GetIconSprite(const TaskSData& row) {
    return eng::Resources::LoadSprite(IconPath(row));
}
eng::SpritePtr StaticDataExtensions::GetIconSprite(const PostcardSData& row) {
    return eng::Resources::LoadSprite(IconPath(row));
}
eng::SpritePtr StaticDataExtensions::GetBackgroundSprite(std::string_view cityName) {
    return eng::Resources::LoadSprite(BackgroundPath(cityName));
}
eng::SpritePtr StaticDataExtensions::GetWelcomeSprite(std::string_view cityName) {
    return eng::Resources::LoadSprite(WelcomePath(cityName));
}
