#pragma once
// A restart of the game inside one process (the headless runner's `restart`): after the old engine is gone
// and before the stores reopen, every subsystem forgets what it read from the stores and keeps outside
// the scene, so the new start reads it back as a fresh process would.
//
// A subsystem with such state adds one reset from its Register...() function; adding a name again replaces
// the earlier reset. Resets run in the order they were first added. A reset must leave the subsystem as a
// new process finds it (a manager singleton: its Dispose, then TSingleton<T>::Release()).
#include <functional>
#include <string>

namespace GameRestart {

void AddReset(const std::string& name, std::function<void()> reset);
void RunResets();

}  // namespace GameRestart
