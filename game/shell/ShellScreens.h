#pragma once
// Puts the shell on the main scene: the router, the dialog watcher, the sound and haptic managers, the
// notice box, the loading dialog and the settings screen with its button on the top bar; registers the
// stand-in sushi game scene.
//
// game/main's shell entry runs Setup once per process and adds Attach as a scene hook.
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

    // Process-wide registrations: the shell's script verbs and the platform's (tapped notifications,
    // pages, ratings).
    static void Setup();
    // The templates of the shell's screens, for the screen checks.
    static const std::vector<ShellTemplate>& Templates();
    // Registers the templates and the stand-in sushi scene with an engine (the sushi game, attached after
    // the shell, replaces that scene with its own on the same engine).
    static void RegisterTemplates(eng::Engine& engine);
    // The main-scene hook: `canvas` is the scene's "Canvas" root.
    static void Attach(eng::Node* canvas);
};
