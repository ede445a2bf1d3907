#pragma once
// The economy's boosts, shop, offline earnings and auto merge on the main scene: RegisterEconomyFeature()
// adds its scene hook, installs the links the board, the spawner and the coins read (income buff, double
// income, crit chance, faster and better box, mystery chance), the city's rebuild steps and its routes.
void RegisterEconomyFeature();
void UnregisterEconomyFeature();
