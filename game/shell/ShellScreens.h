#pragma once
// Puts the shell on the main scene: the router, the dialog watcher, the sound and haptic managers, the
// notice box, the loading dialog and the settings screen with its button on the top bar; registers the
// stand-in sushi game scene.
//
// RegisterShell() adds the main-scene hook once per process (call it from the start-up list).
#include <string>
#include <vector>

namespace eng {
class Engine;
class Node;
}  // namespace eng

struct ShellTemplate {
    std::string name;
    // Nodes that code finds by path below the template's root.
    std::vector<std::string> lookedUp;
    // Labels whose text code fills from a language-table entry: path -> entry.
    std::vector<std::pair<std::string, std::string>> formattedLabels;
};

class ShellScreens {
public:
    static constexpr const char* kLoadingTemplate = "LoadingDialog";
    static constexpr const char* kHookName = "Shell";

    static void RegisterShell();
    // The templates of the shell's screens, for the screen checks.
    static const std::vector<ShellTemplate>& Templates();
    // Registers the templates and the stand-in sushi scene with an engine (the sushi game, attached after
    // the shell, replaces that scene with its own on the same engine).
    static void RegisterTemplates(eng::Engine& engine);
    // The main-scene hook: `canvas` is the scene's "Canvas" root.
    static void AttachToMainScene(eng::Node* canvas);
};
