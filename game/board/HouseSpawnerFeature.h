#pragma once
// Attaches the coins, the income label, the level bar, the chest button and the AD tank offer to the main
// scene, and installs the calls the board and the spawner make into them. Running it again replaces the
// earlier registration.
void RegisterHouseSpawnerFeature();
// Leaves the main scene without them again (tests that build the scene without these features).
void UnregisterHouseSpawnerFeature();
