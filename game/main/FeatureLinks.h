#pragma once
// The calls a lower layer makes into a higher one arrive through a links table of the lower folder
// (BoardLinks, HouseSpawnerLinks, ...). game/main alone fills them in: one Install function per table, each
// in its own file Install<Table>.cpp, and InstallFeatureLinks() (FeatureLinks.cpp) runs them all.
// Every Install function may run again: it puts the same handlers back.

// All of them, first thing in RegisterMainSceneFeatures().
void InstallFeatureLinks();

void InstallBoardLinks();
void InstallHouseSpawnerLinks();
void InstallServicesLinks();
void InstallRouterLinks();
void InstallSettingsLinks();
void InstallUsageBaseParams();
void InstallWebLinks();
void InstallShareLinks();
void InstallEconomyHooks();
void InstallEconomyLinks();
void InstallRewardBuffs();
void InstallGoalsLinks();
void InstallSushiLinks();
