#pragma once
// The headless runner's "ad" command, which drives the desktop test ad from a script:
//   ad available on|off     ad fail_load on|off     ad fail_show on|off     ad reward_after_close on|off
//   ad delay <ms>           ad countdown <seconds>  ad close                ad click       ad finish
namespace eng {
class ScriptRunner;
class Engine;
}  // namespace eng

namespace TestAdScript {

void Attach(eng::ScriptRunner& runner, eng::Engine& engine);

}  // namespace TestAdScript
