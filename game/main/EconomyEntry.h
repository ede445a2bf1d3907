#pragma once
// The economy's entry into the main scene: its process-wide set-up (buff subscription, rebuild steps,
// routes) and its scene hook. Running it again replaces the earlier registration.
void RegisterEconomyFeature();
