#pragma once
// The services' entry into the main scene: their script verbs and restart reset, and their scene hook, which
// also registers the debug screen and puts the message banner on the main screen.
// Running it again replaces the earlier registration.
void RegisterServicesFeature();
