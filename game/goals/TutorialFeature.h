#pragma once
// The first-run tutorial in the main scene: its layer "/TutorialCanvas" above the dialogs, and the links
// through which the board and the spawner ask whether it runs.
namespace eng {
class Node;
}

void RegisterTutorialFeature();

namespace TutorialFeature {
inline constexpr int kSortOrder = 150;  // above the dialogs (100), below the test ad
// Builds the layer with its manager as a root of the canvas's scene.
void Attach(eng::Node* canvas);
}  // namespace TutorialFeature
