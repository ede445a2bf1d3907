#pragma once
// Puts the sushi-defence game on the main scene: the unlock manager on /GameManager, the entry button
// "GuardBtn" on the canvas, the dialogs' templates, the "GuardSushi" scene in place of the shell's
// stand-in, and the router's cool-down hook.
//
// RegisterSushiFeature() adds the main-scene hook once per process (call it from the start-up list).
namespace eng {
class Engine;
class Node;
}  // namespace eng

class SushiFeature {
public:
    static constexpr const char* kHookName = "Sushi";
    static void Register();
    // The main-scene hook: `canvas` is the scene's "Canvas" root.
    static void AttachToMainScene(eng::Node* canvas);
    // Templates and the scene, for an engine without the main scene (tests).
    static void RegisterTemplates(eng::Engine& engine);
};

void RegisterSushiFeature();
