#pragma once
// The headless runner's "rewards" verb, for what the generic verbs do not reach (A/B answers are `ab`,
// chests are `spawn ID mystery|goldenEgg`):
//   rewards route NAME [1]             open a route with the router's flag (the turntable's free draw ...)
//   rewards gift coin|speedUp|mystery  send a floating gift now
namespace eng {
class ScriptRunner;
}

namespace RewardsScript {

void Attach(eng::ScriptRunner& runner);

}  // namespace RewardsScript
