#pragma once
// The verbs and "dump state" members that features add to the headless script runner, kept for the whole
// process. A feature adds one entry from its own Register...() function:
//
//   eng::ScriptExtensions::Add("tutorial", [](eng::ScriptRunner& runner, eng::Engine& engine) {
//       runner.AddCommand("guide", {check, run});
//       runner.AddStateProvider([](nlohmann::ordered_json& state) { state["guide"] = ...; });
//   });
//
// The host calls AttachAll on every runner it makes (a restart makes a new engine and a new runner, so
// anything an entry captures from `engine` stays valid). Adding a name again replaces its entry, so a
// Register function may run more than once. Entries attach in the order they were first added.
#include <functional>
#include <string>

namespace eng {

class Engine;
class ScriptRunner;

class ScriptExtensions {
public:
    using Attach = std::function<void(ScriptRunner& runner, Engine& engine)>;

    static void Add(const std::string& name, Attach attach);
    static void Remove(const std::string& name);
    static void AttachAll(ScriptRunner& runner, Engine& engine);
    static bool Has(const std::string& name);
};

}  // namespace eng
