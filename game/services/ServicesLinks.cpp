#include "game/services/ServicesLinks.h"

#include "game/services/LogUtil.h"

ServicesLinks& ServicesLinks::Current() {
    static ServicesLinks links;
    return links;
}

void ServicesLinks::DefaultToast(const std::string& text) { Nexo::LogUtil::LogInfo("NativeSample", "toast: " + text); }
