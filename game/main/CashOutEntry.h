#pragma once
// The cash-out's entry into the main scene: its scene hook. Running it again replaces the earlier one.
void RegisterCashOutFeature();
