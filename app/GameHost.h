#pragma once
// The three ways the game runs once start-up is done: in a window, headless under a script, or just
// printing the current city's record.
#include <optional>
#include <string>

class AppRuntime;
namespace eng {
class SdlWindow;
}

namespace GameHost {

// Plays in the portrait window until it is closed.
int RunWindow(AppRuntime& runtime, eng::SdlWindow& window);
// The real frame loop without a window, at the fixed frame time, driven by the script's text (or one frame
// without one), then --screenshot. A `restart` in the script starts the game again in this process
// (AppRuntime::Restart); a `kill` ends the process at once with 0. Answers the script's result (0 ok,
// 1 failed at run time, 2 bad script).
int RunHeadless(AppRuntime& runtime, const std::optional<std::string>& script);
// Loads the current city (as the game does at start) and prints its stored JSON record on one line.
int PrintCity(AppRuntime& runtime);

// True when the environment names no display the window could open on.
bool NoDisplay();

}  // namespace GameHost
