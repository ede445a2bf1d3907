#pragma once
// A small playground scene for checking the engine by hand: fish to drag around, a button that
// bounces, a looping tween and lines of Chinese and Thai text. `finmerry --sandbox` opens it.
namespace eng {
class Engine;
}

namespace Sandbox {
inline constexpr const char* kSceneName = "Sandbox";
void Register(eng::Engine& engine);
}  // namespace Sandbox
