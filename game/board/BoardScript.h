#pragma once
// The board's verbs of the headless runner:
//   spawn ID [normal|mystery|free|postcard|goldenEgg]   place a house through the spawner, as a reward does
//   city NAME                                           switch the current city, as the city selector does
// Register() adds them (through eng::ScriptExtensions) once per process.
#include <optional>
#include <string_view>

#include "game/board/BoardTypes.h"

namespace BoardScript {

void Register();
// "normal" ... "goldenEgg"; none for any other word.
std::optional<ChestType> ParseChestType(std::string_view word);

}  // namespace BoardScript
