#include "game/main/FeatureLinks.h"

void InstallFeatureLinks() {
    InstallBoardLinks();
    InstallHouseSpawnerLinks();
    InstallServicesLinks();
    InstallRouterLinks();
    InstallSettingsLinks();
    InstallUsageBaseParams();
    InstallEconomyHooks();
    InstallEconomyLinks();
    InstallRewardBuffs();
    InstallGoalsLinks();
    InstallSushiLinks();
}
