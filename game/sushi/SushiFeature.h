#pragma once
// The sushi-defence game on the main scene: the unlock manager on /GameManager, the entry button
// "GuardBtn" on the canvas, the dialogs' templates, the "GuardSushi" scene (registered here alone), and
// the loading and unloading of that scene, which the router asks for through its links. game/main's sushi
// entry adds Attach as a scene hook and runs Setup once per process; how a prize is paid (SushiLinks) and
// what leaving the game resets are installed from game/main.
#include <memory>

namespace eng {
class Engine;
class Node;
struct SceneLoadOp;
}  // namespace eng

class SushiFeature {
public:
    static constexpr const char* kHookName = "Sushi";
    // Process-wide registrations: the sushi section of the state dump.
    static void Setup();
    // Builds the unlock manager, the entry button and the dialogs on the freshly built scene ("Canvas" root).
    static void Attach(eng::Node* canvas);
    // Templates and the scene, for an engine without the main scene (tests).
    static void RegisterTemplates(eng::Engine& engine);
    // The game's scene on top of the main one, and away again (false when it was not loaded).
    static std::shared_ptr<eng::SceneLoadOp> LoadScene(eng::Engine& engine);
    static bool UnloadScene(eng::Engine& engine);
};
