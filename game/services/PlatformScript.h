#pragma once
// Headless verbs for what the platform side would do, and the platform part of "dump state":
//   notification open task|achievement|puzzle|notification    (a tapped notification)
//   notification due                                          (delivers what is due now, as the banner)
//   share promotion | share discover BUILDING_ID               (card written and handed to the share sheet)
//   share rate | share evaluate                                (the comment dialog, the evaluation popup)
// State: "identity" (uid, token length, seq, switches) and "plans" (planned notifications).
namespace eng {
class Engine;
class ScriptRunner;
}  // namespace eng

namespace PlatformScript {
void Attach(eng::ScriptRunner& runner, eng::Engine& engine);
}
