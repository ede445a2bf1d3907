#include "game/main/FeatureLinks.h"

void InstallFeatureLinks() {
    InstallBoardLinks();
    InstallHouseSpawnerLinks();
    InstallRouterLinks();
    InstallSettingsLinks();
    InstallUsageBaseParams();
    InstallEconomyHooks();
    InstallEconomyLinks();
    InstallRewardBuffs();
    InstallGoalsLinks();
    InstallSushiLinks();
}
