#include "game/services/ServicesStartup.h"

#include "game/services/LogUtil.h"
#include "game/services/Nexo.h"
#include "game/services/Settings.h"

void StartServices(int argc, char** argv, const ServicesScreen& screen) {
    Settings::Init(argc, argv);
    Nexo::LogUtil::Install();
    if (Settings::GetBool(SettingsKey::LogToFile)) Nexo::LogUtil::EnableLogWriter(true);
    Nexo::Utility::SetScreen(screen.width, screen.height, screen.dpi);
}

void StopServices() {
    Nexo::LogUtil::Flush();
    Nexo::LogUtil::ExitThread();
    NEXO::Instance().Usage().CloseStore();
}
