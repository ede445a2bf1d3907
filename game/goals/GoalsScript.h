#pragma once
// The headless runner's "goals" verb, for scripts that look at the goal screens:
//   goals city NAME        switch city as the selector does (welcome fade), the level lock not asked
//   goals postcard         put a postcard box in the first free tank
//   goals switch NAME 0|1  answer an A/B question for this run (HasRebuild, UseNewTaskMode, ...)
namespace eng {
class ScriptRunner;
}

namespace GoalsScript {
void Attach(eng::ScriptRunner& runner);
}
