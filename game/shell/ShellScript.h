#pragma once
// The shell's verb of the headless runner:
//   route NAME     open a screen through the router by its route name (one the scene has registered)
namespace ShellScript {

void Register();

}  // namespace ShellScript
