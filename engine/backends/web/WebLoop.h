#pragma once
// The frame loop of the browser build: the browser's animation frames call one engine step each, with the
// desktop loop's pacing (Engine::Run): full rate while the player touches the screen, idleFps once nobody has
// for idleAfter seconds, nothing while the page is hidden. When the page is hidden or goes away the engine
// takes one step at once, outside the animation frames, so the game hears Pause and saves while the page runs.
#include <functional>

#include "engine/backends/web/WebWindow.h"
#include "engine/scene/Engine.h"

namespace eng::WebLoop {

// Starts the loop and returns (the browser calls back). `afterFrame` runs after every step (may be empty).
void Start(Engine& engine, WebWindow& window, const EngineConfig& config, std::function<void()> afterFrame);

}  // namespace eng::WebLoop
