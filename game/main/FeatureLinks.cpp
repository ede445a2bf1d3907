#include "game/main/FeatureLinks.h"

void InstallFeatureLinks() {
    InstallBoardLinks();
    InstallHouseSpawnerLinks();
    InstallServicesLinks();
    InstallRouterLinks();
    InstallSettingsLinks();
    InstallUsageBaseParams();
    InstallWebLinks();
    InstallShareLinks();
    InstallEconomyHooks();
    InstallEconomyLinks();
    InstallRewardBuffs();
    InstallGoalsLinks();
    InstallSushiLinks();
}
