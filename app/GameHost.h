#pragma once
// The three ways the game runs once start-up is done: in a window, headless under a script, or just
// printing the current city's record.
class AppRuntime;
namespace eng {
class SdlWindow;
}

namespace GameHost {

// Plays in the portrait window until it is closed.
int RunWindow(AppRuntime& runtime, eng::SdlWindow& window);
// The real frame loop without a window, at the fixed frame time, driven by the --script (or one frame
// without one), then --screenshot. Answers the script's result (0 ok, 1 failed at run time, 2 bad script).
int RunHeadless(AppRuntime& runtime);
// Loads the current city (as the game does at start) and prints its stored JSON record on one line.
int PrintCity(AppRuntime& runtime);

// True when the environment names no display the window could open on.
bool NoDisplay();

}  // namespace GameHost
