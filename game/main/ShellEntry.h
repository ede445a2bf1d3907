#pragma once
// The shell's entry into the main scene: its script verbs and its scene hook (router, dialogs, notices,
// settings). Running it again replaces the earlier registration.
void RegisterShellFeature();
