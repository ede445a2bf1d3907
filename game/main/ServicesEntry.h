#pragma once
// The services' entry into the main scene: their script verbs and restart reset, and their scene hook.
// Running it again replaces the earlier registration.
void RegisterServicesFeature();
