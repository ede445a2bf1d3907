#pragma once
// The backend client's entry into the main scene: the transfer pump, the start-up requests, the remote
// configuration, and the hidden phone-lottery entrance the "/config" reply shows.
void RegisterBackendFeature();
