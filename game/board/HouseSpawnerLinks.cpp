#include "game/board/HouseSpawnerLinks.h"

#include "engine/base/Log.h"

HouseSpawnerLinks& HouseSpawnerLinks::Current() {
    static HouseSpawnerLinks links;
    return links;
}

void HouseSpawnerLinks::ShowNoSlotTip() const {
    if (showNoSlotTip) showNoSlotTip();
    else DefaultShowNoSlotTip();
}

void HouseSpawnerLinks::DefaultShowNoSlotTip() { eng::Log::Info("HouseSpawner", "no free tank for the bought house"); }

void HouseSpawnerLinks::ShowNotice(std::string_view content, std::string_view title) const {
    if (showNotice) showNotice(content, title);
    else DefaultShowNotice(content, title);
}

void HouseSpawnerLinks::ShowPictureNotice(std::string_view content, std::string_view title,
                                          std::string_view picture) const {
    if (showPictureNotice) showPictureNotice(content, title, picture);
    else ShowNotice(content, title);
}

void HouseSpawnerLinks::DefaultShowNotice(std::string_view content, std::string_view title) {
    eng::Log::Info("Notice", std::string(title) + " " + std::string(content));
}
