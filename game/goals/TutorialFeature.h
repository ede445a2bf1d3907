#pragma once
// The first-run tutorial in the main scene: its layer "/TutorialCanvas" above the dialogs. game/main's
// tutorial entry adds Attach as a scene hook and runs Setup once per process; the board and the spawner
// ask whether it runs through their links, installed from game/main.
namespace eng {
class Node;
}

namespace TutorialFeature {
inline constexpr const char* kHookName = "tutorial";
inline constexpr int kSortOrder = 150;  // above the dialogs (100), below the test ad
// Builds the layer with its manager as a root of the canvas's scene.
void Attach(eng::Node* canvas);
// Process-wide registrations: the tutorial's state dump and where its steps find the other features'
// targets.
void Setup();
}  // namespace TutorialFeature
