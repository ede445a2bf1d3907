#pragma once
// Hooks that let each feature attach its components and widgets to the main scene.
//
// A feature registers once (from its own Register...() function, called by the start-up list in
// game/main) and its hook runs every time the main scene is built: after all of the scene's nodes
// exist and before any first-enable hook of the scene. The argument is the "Canvas" root of the scene;
// the node list is at the top of game/main/MainScene.h.
#include <functional>
#include <string>

namespace eng {
class Node;
}

class MainSceneHooks {
public:
    using Hook = std::function<void(eng::Node* sceneRoot)>;

    // Adds a hook; hooks run in the order they were added.
    static void Add(Hook hook);
    // Adds a hook under a name; adding the same name again replaces the earlier hook (so a feature's
    // Register call may run more than once, for example in tests).
    static void Add(const std::string& name, Hook hook);
    // Runs every hook on the freshly built scene.
    static void Run(eng::Node* sceneRoot);
    static void Clear();
    static size_t Count();
};
