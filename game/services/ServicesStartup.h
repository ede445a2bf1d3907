#pragma once
// What the app does for the services before the first scene and at quit: read the settings file, hook the
// in-house logger into the engine log (and switch on its daily file when "log_to_file" is set), and hand
// the screen to the device-type helper. StopServices ends the log writer thread and closes the event store.
struct ServicesScreen {
    int width = 720;
    int height = 1280;
    float dpi = 320.0f;
};

void StartServices(int argc, char** argv, const ServicesScreen& screen = {});
void StopServices();
