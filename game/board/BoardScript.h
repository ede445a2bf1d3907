#pragma once
// The board's verbs of the headless runner:
//   spawn ID [normal|mystery|free|postcard|goldenEgg]   place a house through the spawner, as a reward does
//   city NAME                                           switch the current city, as the city selector does
// Register() adds them (through eng::ScriptExtensions) once per process.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/board/BoardTypes.h"

namespace BoardScript {

void Register();
// "normal" ... "goldenEgg"; none for any other word.
std::optional<ChestType> ParseChestType(std::string_view word);
// How `city` switches: the scene's city selector installs its own switch (welcome picture, then the
// change, the level lock not asked); unset, the city manager changes at once. The switch answers
// false, with a reason, when it cannot run now.
using CitySwitch = std::function<bool(const std::string& city, std::string& error)>;
void SetCitySwitch(CitySwitch cityswitch);

}  // namespace BoardScript
