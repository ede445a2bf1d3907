#pragma once
// The A/B verb of the headless runner:
//   ab NAME VALUE    answer the switch NAME with VALUE (a whole number, or true/false/on/off) from now on
//   ab NAME          give NAME its own answer back
// NAME is a switch's name ("IsNewTopBar"); an unknown name is an error when the script is checked.
// Overrides hold for the rest of the process, across a restart.
namespace ABTestScript {

void Register();

}  // namespace ABTestScript
