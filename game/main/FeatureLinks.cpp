#include "game/main/FeatureLinks.h"

void InstallFeatureLinks() {
    InstallBoardLinks();
    InstallHouseSpawnerLinks();
    InstallShellLinks();
    InstallEconomyHooks();
    InstallEconomyLinks();
    InstallRewardBuffs();
    InstallGoalsLinks();
    InstallSushiLinks();
}
