#include "game/main/FeatureLinks.h"
#include "game/services/ServicesLinks.h"
#include "game/shell/NoticeUI.h"

// A reward video that cannot play opens the "video not ready" notice. The platform toast keeps its log
// line: the desktop build has no platform toast.
void InstallServicesLinks() {
    ServicesLinks links;
    links.videoNotReady = [] { NoticeUI::ShowVideoNotReady(); };
    ServicesLinks::Current() = std::move(links);
}
