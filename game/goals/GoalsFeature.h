#pragma once
// The goal features on the main scene: the home buttons of the right bar (tasks, achievements,
// handbook, rebuild), their red dots, the goal screens on the dialog layer, and their routes. game/main's
// goals entry adds Attach as a scene hook and runs Setup once per process; what the goals ask of the
// others comes through GoalsLinks, installed from game/main.
//
// Nodes it adds (under /Canvas):
//   /Canvas/RightBar                 row of home buttons under the top bar, filled from the right
//   /Canvas/RightBar/Task            opens the daily tasks (or the quests in the new task mode)
namespace eng {
class Node;
class Engine;
}  // namespace eng

namespace GoalsFeature {

inline constexpr const char* kHookName = "goals";

// Registers the goal templates with an engine (the hook does it for the main scene).
void RegisterTemplates(eng::Engine& engine);
// Builds the right bar, the badges and the goal screens on the freshly built scene ("Canvas" root).
void Attach(eng::Node* canvas);
// Process-wide registrations: the runner's `city` verb, the goals' state dump and their managers' reset
// for a restart in the same process.
void Setup();
// Starts the goal managers once the tables are loaded.
void StartManagers();
// Ends the goal managers (their bus subscriptions, then the singletons), so the next start reads the
// tasks, achievements, quests and collections back from the store as a new process would.
void ResetManagers();

}  // namespace GoalsFeature
